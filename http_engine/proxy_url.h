// Reading proxy URLs: the custom proxy check and the client's own acceptance rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "http_engine/http_client.h"

namespace kobu::http_engine {

struct TextResult {
  bool ok = false;
  std::string text;  // the value when ok, else the message
};

// Checks a custom proxy URL as the user typed it; answers it trimmed, or the message.
TextResult normalize_custom_proxy_url(std::string_view raw);

// How the HTTP client reads a proxy URL: a text without a scheme counts as http://,
// the scheme must be http, https, socks5 or socks5h, and user information becomes the
// credentials. Nothing when the client refuses it.
std::optional<ProxyTarget> accept_proxy_url(std::string_view text);

}  // namespace kobu::http_engine
