#include "http_engine/json_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace kobu::http_engine {
namespace {

// What a byte adds to the text's length when written: 0, 1 for the two-character escapes,
// 5 for \u00xx.
constexpr std::array<unsigned char, 256> kExtra = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 5;
  for (char c : {'"', '\\', '\b', '\f', '\n', '\r', '\t'}) t[static_cast<unsigned char>(c)] = 1;
  return t;
}();

// How each byte is written, padded to eight bytes so that it is copied whole.
struct Written {
  char text[8];
  std::size_t length;
};
constexpr std::array<Written, 256> kWritten = [] {
  constexpr char hex[] = "0123456789abcdef";
  std::array<Written, 256> t{};
  for (int c = 0; c < 256; ++c) {
    Written& e = t[c];
    e.length = 1;
    e.text[0] = static_cast<char>(c);
    const char* shorts = nullptr;
    switch (c) {
      case '"': shorts = "\\\""; break;
      case '\\': shorts = "\\\\"; break;
      case '\b': shorts = "\\b"; break;
      case '\f': shorts = "\\f"; break;
      case '\n': shorts = "\\n"; break;
      case '\r': shorts = "\\r"; break;
      case '\t': shorts = "\\t"; break;
      default: break;
    }
    if (shorts) {
      e.text[0] = shorts[0];
      e.text[1] = shorts[1];
      e.length = 2;
    } else if (c < 0x20) {
      const char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
      for (int k = 0; k < 6; ++k) e.text[k] = u[k];
      e.length = 6;
    }
  }
  return t;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The high bit of each of eight bytes (read little-endian) that is a control character,
// '"' or '\'. Exact for the lowest flagged byte; bytes above it may be flagged wrongly.
std::uint64_t escape_mask(std::uint64_t w) {
  auto zero_bytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  return ((w - kOnes * 0x20) & ~w & kHighs) | zero_bytes(w ^ (kOnes * '"')) | zero_bytes(w ^ (kOnes * '\\'));
}


}  // namespace

std::size_t json_text_size(std::string_view text) {
  std::size_t size = text.size() + 2;
  const char* p = text.data();
  const char* const end = p + text.size();
  for (; end - p >= 8; p += 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (escape_mask(w) == 0) continue;
    for (int k = 0; k < 8; ++k) size += kExtra[static_cast<unsigned char>(p[k])];
  }
  for (; p < end; ++p) size += kExtra[static_cast<unsigned char>(*p)];
  return size;
}

char* write_json_text(char* out, std::string_view text) {
  *out++ = '"';
  const char* p = text.data();
  const char* const end = p + text.size();
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (escape_mask(w) == 0) {
      std::memcpy(out, p, 8);
      out += 8;
    } else {
      // JSON bodies escape every few bytes: each byte's text is copied from the table
      // without a branch.
      for (int k = 0; k < 8; ++k) {
        const Written& e = kWritten[static_cast<unsigned char>(p[k])];
        std::memcpy(out, e.text, 8);
        out += e.length;
      }
    }
    p += 8;
  }
  for (; p < end; ++p) {
    const Written& e = kWritten[static_cast<unsigned char>(*p)];
    std::memcpy(out, e.text, 8);
    out += e.length;
  }
  *out++ = '"';
  return out;
}

}  // namespace kobu::http_engine
