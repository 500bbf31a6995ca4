// The application's fixed settings: identity, its one window, build and updater settings.
// Compiled in; nothing is read from a file at run time.
#pragma once

#include <string>
#include <vector>

#include "shell/window_config.h"

namespace kobu::config {

struct PackageInfo {
  std::string name;
  std::string version;
  std::vector<std::string> authors;
  std::string description;
};

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;  // base64 of the two-line minisign public-key text
  std::string windows_install_mode;
};

struct AppConfig {
  std::string product_name;
  // What the desktop shows: window class, About panel.
  std::string display_name;
  std::string version;
  std::string identifier;
  PackageInfo package;
  std::vector<shell::WindowConfig> windows;
  // No content-security policy: the script hashes are carried but never applied.
  bool content_security_policy = false;
  std::string dev_server_url;
  UpdaterSettings updater;
};

const AppConfig& app_config();

}  // namespace kobu::config
