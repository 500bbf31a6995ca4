#include "http_engine/proxy_url.h"

#include "http_engine/white_space.h"
#include "src/whatwg_url/url.h"

namespace kobu::http_engine {
namespace {

bool supported_scheme(const std::string& s) {
  return s == "http" || s == "https" || s == "socks5" || s == "socks5h";
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

TextResult normalize_custom_proxy_url(std::string_view raw) {
  std::string_view trimmed = trim_white_space(raw);
  if (trimmed.empty()) return {false, "Custom proxy URL is empty"};
  auto parsed = whatwg_url::parse(trimmed);
  if (!parsed) return {false, "Invalid custom proxy URL: " + std::string(parsed.error_message())};
  const std::string& scheme = parsed->scheme();
  if (!supported_scheme(scheme)) {
    return {false, "Unsupported proxy scheme '" + scheme + "'. Use http, https, socks5, or socks5h."};
  }
  if (!parsed->host() || parsed->host()->empty()) return {false, "Custom proxy URL is missing a host"};
  return {true, std::string(trimmed)};
}

std::optional<ProxyTarget> accept_proxy_url(std::string_view text) {
  auto parsed = whatwg_url::parse(text);
  bool usable = parsed && parsed->host() && !parsed->host()->empty();
  if (!usable) {
    // Only a text that lacks a scheme (or reads as one without a host) gets http:// put before it.
    if (parsed || parsed.error() == whatwg_url::ParseError::RelativeUrlWithoutBase) {
      parsed = whatwg_url::parse("http://" + std::string(text));
      usable = parsed && parsed->host() && !parsed->host()->empty();
    }
    if (!usable) return std::nullopt;
  }
  const whatwg_url::Url& url = parsed.value();
  if (!supported_scheme(url.scheme())) return std::nullopt;
  ProxyTarget target;
  target.scheme = url.scheme();
  target.host = *url.host();
  if (auto port = url.port_or_known_default()) {
    target.port = *port;
  } else {
    target.port = 1080;  // the SOCKS port
  }
  if (!url.username().empty()) {
    target.username = percent_decode(url.username());
    target.password = percent_decode(url.password());
  }
  return target;
}

}  // namespace kobu::http_engine
