// The start-up context: everything the shell is built from, made once on the context
// thread (host/run.cpp) and handed back whole.
#pragma once

#include <memory>
#include <vector>

#include "config/app_config.h"
#include "config/embedded_files.h"
#include "shell/operations.h"

namespace kobu::config {

struct SemanticVersion {
  unsigned long major = 0, minor = 0, patch = 0;
};

struct StartupContext {
  const AppConfig* config = nullptr;
  SemanticVersion version;
  std::string dev_server_url;
  const EmbeddedTable* assets = nullptr;
  std::shared_ptr<const shell::PermissionAuthority> authority;
  // The default window icon: 32 × 32 RGBA.
  std::vector<unsigned char> icon_rgba;
  int icon_width = 0;
  int icon_height = 0;
};

// Throws std::runtime_error when a built-in text does not parse.
StartupContext inner(const EmbeddedTable& assets,
                     std::shared_ptr<const shell::PermissionAuthority> authority);

// "major.minor.patch" with an optional "-pre" and "+build"; none when malformed.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// "http://host:port" with an optional path; false when malformed.
bool is_valid_http_url(std::string_view text);

// The built-in window icon.
std::vector<unsigned char> window_icon_rgba(int size);

}  // namespace kobu::config
