// The operating system's proxy setting and the proxy environment variables, read once
// when the system-proxy client is built.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "http_engine/http_client.h"

namespace kobu::http_engine {

struct OsProxyEntry {
  bool enabled = false;
  std::string host;
  unsigned port = 0;
};

// GNOME's manual proxy (SOCKS, then HTTPS, then HTTP); nothing when it cannot be read.
std::optional<OsProxyEntry> read_os_proxy_entry();

// The proxy URLs to try, in order: the OS entry as http:// and socks5://, then the
// values of HTTP_PROXY, http_proxy, HTTPS_PROXY, https_proxy, ALL_PROXY, all_proxy.
std::vector<std::string> system_proxy_candidates(
    const std::optional<OsProxyEntry>& entry,
    const std::function<const char*(const char*)>& get_env);

// The first candidate the client accepts serves every URL; with none, no proxy at all.
ClientSettings system_proxy_settings(const std::vector<std::string>& candidates);

}  // namespace kobu::http_engine
