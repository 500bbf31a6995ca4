// The one rule that decides whether a host is this machine or a private network.
#pragma once

#include <string_view>

#include "src/whatwg_url/url.h"

namespace kobu::request_log {

// A host text: localhost, loopback, *.local, *.internal, private and link-local ranges.
bool is_private_or_local_host(std::string_view host);
// The host of an absolute URL, as the URL parser serialises it; false for no URL or no host.
bool url_uses_private_host(std::string_view url);
// The same for a URL already parsed.
bool url_uses_private_host(const whatwg_url::ParseResult& parsed);

// Strict textual address forms (dotted decimal without leading zeros; standard IPv6 text).
bool parse_ipv4(std::string_view text, unsigned char out[4]);
bool parse_ipv6(std::string_view text, unsigned char out[16]);

}  // namespace kobu::request_log
