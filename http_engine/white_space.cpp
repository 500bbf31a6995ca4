/*
 * Trims white space from both ends of UTF-8 text without copying, so the result points into the
 * caller's bytes. Each end is decoded one character at a time and trimming stops at the first one
 * that is no white space or does not decode.
 */
#include "http_engine/white_space.h"

#include <cstdint>

namespace kobu::http_engine {
namespace {

bool is_white_space(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Length of a well-formed UTF-8 sequence at s[i] and its code point; 0 when ill-formed.
size_t decode_at(std::string_view s, size_t i, uint32_t& cp) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) { cp = c; return 1; }
  size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  // A stray continuation byte (0x80 to 0xBF) gets length 0, and a sequence cut off by the end of
  // the text is refused before its missing bytes are read.
  if (len == 0 || i + len > s.size()) return 0;
  // Keeps the lead byte's payload bits: for C2 A0, 0xC2 & 0x1F is 2, and the loop makes it (2 <<
  // 6) | 0x20 = 0xA0, a no-break space.
  cp = c & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  return len;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    uint32_t cp = 0;
    size_t len = decode_at(text, start, cp);
    if (len == 0 || !is_white_space(cp)) break;
    start += len;
  }
  size_t end = text.size();
  while (end > start) {
    // Step back to the start of the last sequence.
    size_t k = end - 1;
    while (k > start && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80 && end - k < 4) --k;
    uint32_t cp = 0;
    size_t len = decode_at(text, k, cp);
    // The sequence must end exactly at end: in 20 80 the step back lands on the space, whose
    // length 1 leaves the stray 80 over, so both bytes stay.
    if (len == 0 || k + len != end || !is_white_space(cp)) break;
    end = k;
  }
  return text.substr(start, end - start);
}

}  // namespace kobu::http_engine
