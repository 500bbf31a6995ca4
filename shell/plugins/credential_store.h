// The two secrets the front end keeps between runs, in the Secret Service (libsecret).
// Nothing is ever written anywhere else: without a reachable service writes fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kobu::plugins {

// Only `memberSession` and `customProxyPassword` exist.
bool is_credential_name(std::string_view name);

struct CredentialRead {
  bool ok = false;
  std::optional<std::string> value;  // none: no entry (or a locked one)
  std::string error;
};

// Never prompts: a locked collection reads as no entry.
CredentialRead credential_get(const std::string& name);
// The error text, or nullopt on success. May block (and prompt to unlock); call it off
// the main thread.
std::optional<std::string> credential_set(const std::string& name, const std::string& value);
std::optional<std::string> credential_delete(const std::string& name);

// The snapshot object {"memberSession": …, "customProxyPassword": …} as JSON text.
std::string credential_snapshot_json();

}  // namespace kobu::plugins
