/*
 * Decides from text alone, with no name lookup, whether a host is local or private. A URL is
 * parsed first and its host goes through the same check as bare host text. That check trims and
 * unbrackets the text, compares names, then tries the strict IPv4 and IPv6 parsers, whose bytes
 * are matched against address ranges.
 */
#include "src/request_log/private_host.h"

#include <arpa/inet.h>

#include <string>

#include "http_engine/white_space.h"
#include "src/whatwg_url/url.h"

namespace kobu::request_log {
namespace {

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool equals_ascii_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool parse_ipv4(std::string_view text, unsigned char out[4]) {
  size_t pos = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
    size_t start = pos;
    unsigned value = 0;
    // Up to four digits are read, so "1234" ends with digits == 4 and is refused below, while
    // value stays at most 9999 and cannot overflow.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 4) {
      value = value * 10 + static_cast<unsigned>(text[pos] - '0');
      ++pos;
    }
    size_t digits = pos - start;
    if (digits == 0 || digits > 3 || value > 255) return false;
    if (digits > 1 && text[start] == '0') return false;
    // Written as each part passes, so out may be partly filled when a later part fails.
    out[part] = static_cast<unsigned char>(value);
  }
  return pos == text.size();
}

bool parse_ipv6(std::string_view text, unsigned char out[16]) {
  if (text.find('%') != std::string_view::npos) return false;
  std::string copy(text);
  // c_str() ends at the first NUL, so without this check "::1" followed by a NUL and more text
  // would pass as "::1".
  if (copy.find('\0') != std::string::npos) return false;
  if (inet_pton(AF_INET6, copy.c_str(), out) != 1) return false;
  // inet_pton accepts a dotted tail with leading zeros; the strict form does not.
  size_t colon = copy.rfind(':');
  if (copy.find('.') != std::string::npos) {
    unsigned char v4[4];
    if (!parse_ipv4(std::string_view(copy).substr(colon + 1), v4)) return false;
  }
  return true;
}

bool is_private_or_local_host(std::string_view host) {
  std::string_view name = http_engine::trim_white_space(host);
  while (!name.empty() && name.front() == '[') name.remove_prefix(1);
  while (!name.empty() && name.back() == ']') name.remove_suffix(1);

  if (name == "::1" || equals_ascii_nocase(name, "localhost") || name == "127.0.0.1" ||
      ends_with(name, ".local") || ends_with(name, ".internal")) {
    return true;
  }
  unsigned char v4[4];
  if (parse_ipv4(name, v4)) {
    return v4[0] == 10 || v4[0] == 127 || (v4[0] == 169 && v4[1] == 254) ||
           (v4[0] == 172 && v4[1] >= 16 && v4[1] <= 31) || (v4[0] == 192 && v4[1] == 168);
  }
  unsigned char v6[16];
  if (parse_ipv6(name, v6)) {
    bool loopback = true;
    for (int i = 0; i < 15; ++i) loopback = loopback && v6[i] == 0;
    // Catches longer spellings of the loopback address, such as 0:0:0:0:0:0:0:1.
    if (loopback && v6[15] == 1) return true;
    // The top 16 bits decide: fd12 & fe00 = fc00 falls in fc00::/7, and febf & ffc0 = fe80 falls
    // in fe80::/10.
    unsigned first = (static_cast<unsigned>(v6[0]) << 8) | v6[1];
    return (first & 0xfe00) == 0xfc00 || (first & 0xffc0) == 0xfe80;
  }
  return false;
}

bool url_uses_private_host(std::string_view url) { return url_uses_private_host(whatwg_url::parse(url)); }

bool url_uses_private_host(const whatwg_url::ParseResult& parsed) {
  if (!parsed) return false;
  const auto& host = parsed->host();
  if (!host) return false;
  return is_private_or_local_host(*host);
}

}  // namespace kobu::request_log
