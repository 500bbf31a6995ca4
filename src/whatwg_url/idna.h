// Domain to ASCII: UTS #46 ToASCII as the URL Standard runs it for hosts of
// special URLs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kobu::whatwg_url::detail {

// domain: well-formed UTF-8, already percent-decoded. Nothing on failure
// (a disallowed code point, bad Punycode, a Bidi or joiner rule broken, or
// an empty result). Hyphen positions and DNS lengths are not checked.
std::optional<std::string> domain_to_ascii(std::string_view domain);

}  // namespace kobu::whatwg_url::detail
