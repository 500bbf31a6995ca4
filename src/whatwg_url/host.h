// Host parsing and serialisation of the URL Standard.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "src/whatwg_url/url.h"

namespace kobu::whatwg_url::detail {

struct Host {
  HostKind kind = HostKind::Empty;
  std::string text;  // domain, opaque host or empty host
  uint32_t ipv4 = 0;
  std::array<uint16_t, 8> ipv6{};
};

using HostResult = std::variant<Host, ParseError>;

// input: the host text as written (UTF-8, tabs and newlines already gone).
// is_opaque: the URL's scheme is not special.
HostResult parse_host(std::string_view input, bool is_opaque);

// The address, or nothing when the text is no IPv4 address of the URL
// Standard (up to four parts, each decimal, 0-prefixed octal or 0x hex).
// Only meaningful for a text that ends_in_a_number().
std::optional<uint32_t> parse_ipv4(std::string_view input);
// Whether a domain's last label (a trailing dot aside) is a number, which
// makes the host parser read the whole domain as IPv4.
bool ends_in_a_number(std::string_view input);
// Text between the brackets.
std::optional<std::array<uint16_t, 8>> parse_ipv6(std::string_view input);

std::string serialise_ipv4(uint32_t address);
// Without brackets; the first longest run of two or more zero pieces becomes "::".
std::string serialise_ipv6(const std::array<uint16_t, 8>& address);
// As it appears in an href (IPv6 in brackets).
std::string serialise_host(const Host& host);

}  // namespace kobu::whatwg_url::detail
