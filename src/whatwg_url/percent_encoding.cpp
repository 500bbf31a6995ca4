/*
 * Encodes and decodes %XX escapes byte by byte. The predicates build on one another, query within
 * path within userinfo, and in_encode_set puts the bytes common to all sets in front of them. '%'
 * belongs to no set, so escapes already in the text survive encoding unchanged.
 */
#include "src/whatwg_url/percent_encoding.h"

namespace kobu::whatwg_url::detail {

namespace {

bool in_query_set(unsigned char b) {
  return b == ' ' || b == '"' || b == '#' || b == '<' || b == '>';
}

bool in_path_set(unsigned char b) {
  return in_query_set(b) || b == '?' || b == '`' || b == '{' || b == '}';
}

bool in_userinfo_set(unsigned char b) {
  return in_path_set(b) || b == '/' || b == ':' || b == ';' || b == '=' || b == '@' ||
         (b >= '[' && b <= '^') || b == '|';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool in_encode_set(unsigned char b, EncodeSet set) {
  // Covers controls, DEL and all bytes of non-ASCII characters, so "é" becomes "%C3%A9" under any
  // set.
  if (b < 0x20 || b > 0x7E) return true;
  switch (set) {
    case EncodeSet::C0Control:
      return false;
    case EncodeSet::Fragment:
      return b == ' ' || b == '"' || b == '<' || b == '>' || b == '`';
    case EncodeSet::Query:
      return in_query_set(b);
    case EncodeSet::SpecialQuery:
      return in_query_set(b) || b == '\'';
    case EncodeSet::Path:
      return in_path_set(b);
    case EncodeSet::Userinfo:
      return in_userinfo_set(b);
  }
  return true;
}

void append_percent_encoded(std::string& out, std::string_view utf8, EncodeSet set) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if (in_encode_set(b, set)) {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0x0F]);
    } else {
      out.push_back(ch);
    }
  }
}

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    // Both digits must lie inside the input, so a cut-off "%4" at the end is copied literally.
    if (input[i] == '%' && i + 2 < input.size()) {
      const int hi = hex_value(input[i + 1]);
      const int lo = hex_value(input[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // Output is not scanned again: "%2541" decodes to "%41", not "A".
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(input[i]);
  }
  return out;
}

bool is_ascii_hex_digit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace kobu::whatwg_url::detail
