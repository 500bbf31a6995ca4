/*
 * Turns arbitrary bytes into valid UTF-8, copying well-formed sequences and putting U+FFFD in
 * place of malformed ones.
 */
#include "http_engine/utf8_lossy.h"

namespace kobu::http_engine {

std::string utf8_lossy(std::string_view in) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(in.size());
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  size_t n = in.size(), i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      size_t run = i + 1;
      while (run < n && s[run] < 0x80) ++run;
      out.append(in.substr(i, run - i));
      i = run;
      continue;
    }
    size_t len = 0;
    // Only the second byte's range varies with the lead byte. The narrowed ranges shut out
    // overlong forms, surrogates and values above U+10FFFF: ED A0 is refused, since ED allows at
    // most 9F.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    // Consume the longest valid prefix; a sequence cut short is one replacement.
    size_t j = 1;
    while (j < len && i + j < n) {
      unsigned char b = s[i + j];
      unsigned char l = (j == 1) ? lo : 0x80, h = (j == 1) ? hi : 0xBF;
      if (b < l || b > h) break;
      ++j;
    }
    if (j == len) {
      out.append(in.substr(i, len));
    } else {
      out += kReplacement;
    }
    // At least the lead byte is consumed, so the loop ends. For E2 82 41, j is 2: one replacement
    // is written, and 41 is then read as "A".
    i += j;
  }
  return out;
}

}  // namespace kobu::http_engine
