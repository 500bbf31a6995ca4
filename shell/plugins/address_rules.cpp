/*
 * Refuses line breaks and NUL in any address, then looks closer at mailto addresses only. Their
 * query is walked parameter by parameter, and each name is decoded and lower-cased before it is
 * compared with the attachment spellings. Other schemes pass here, since this check does not judge
 * the scheme itself.
 */
#include "shell/plugins/address_rules.h"

#include <string>

namespace kobu::plugins {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Percent-decoded and lower-cased, as a mail client reads a parameter name.
std::string parameter_name(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // An escape needs two hex digits: "%41ttach" gives 4 * 16 + 1 = 65, 'A', and so "attach". A
    // broken or cut-off escape is kept as it stands.
    if (raw[i] == '%' && i + 2 < raw.size() && hex_value(raw[i + 1]) >= 0 && hex_value(raw[i + 2]) >= 0) {
      out += lower(static_cast<char>(hex_value(raw[i + 1]) * 16 + hex_value(raw[i + 2])));
      i += 2;
    } else {
      out += lower(raw[i]);
    }
  }
  return out;
}

bool starts_with_mailto(std::string_view address) {
  constexpr std::string_view scheme = "mailto:";
  if (address.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (lower(address[i]) != scheme[i]) return false;
  }
  return true;
}

}  // namespace

bool address_safe_to_open(std::string_view address) {
  // The explicit length 3 keeps the NUL in the search set; without it the literal would end there.
  if (address.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
  if (!starts_with_mailto(address)) return true;
  const std::size_t query = address.find('?');
  if (query == std::string_view::npos) return true;
  std::string_view rest = address.substr(query + 1);
  while (!rest.empty()) {
    const std::size_t amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    // A pair without '=' is taken whole as the name, so a bare "attach" is refused too.
    const std::string name = parameter_name(pair.substr(0, pair.find('=')));
    // Mail clients take both spellings as a local file to attach.
    if (name == "attach" || name == "attachment") return false;
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return true;
}

}  // namespace kobu::plugins
