// UTF-8 helpers of the URL parser, also used by the JSON reader and writer and the
// HTTP engine, so that all of them agree on what well-formed UTF-8 is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kobu::whatwg_url::detail {

// One sequence at a given place: the bytes of a well-formed sequence, or of the maximal
// ill-formed subpart there (the lead byte and the continuation bytes that could still
// have begun a well-formed sequence; at least one byte).
struct Utf8Sequence {
  std::size_t length;
  bool valid;
};

// Reads the sequence at bytes[i] (i < bytes.size()).
inline Utf8Sequence utf8_sequence_at(std::string_view bytes, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {1, true};
  std::size_t len;
  unsigned char lower = 0x80, upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, false};
  }
  std::size_t k = 1;
  for (; k < len && i + k < bytes.size(); ++k) {
    const unsigned char b = byte(i + k);
    if (b < lower || b > upper) break;
    lower = 0x80;
    upper = 0xBF;
  }
  return {k, k == len};
}

// Decodes UTF-8, each ill-formed sequence (maximal subpart) read as U+FFFD.
std::u32string decode_utf8(std::string_view bytes);

// Appends the UTF-8 form of one code point (surrogates become U+FFFD).
void append_utf8(std::string& out, char32_t cp);

// Re-encodes bytes as well-formed UTF-8, each maximal ill-formed subpart as one U+FFFD.
std::string to_well_formed_utf8(std::string_view bytes);

// Number of code points in well-formed UTF-8.
size_t code_point_count(std::string_view utf8);

}  // namespace kobu::whatwg_url::detail
