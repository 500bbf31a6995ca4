#include "http_engine/json_text.h"

#include <array>
#include <bit>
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
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

// Per byte, exactly (no carry crosses a byte): the high bit of each byte of `w` that is a
// control character, and of each that equals `c`.
std::uint64_t controls(std::uint64_t w) { return ~(((w & kLow7) + kOnes * (0x80 - 0x20)) | w) & kHighs; }
std::uint64_t equal_to(std::uint64_t w, unsigned char c) {
  const std::uint64_t v = w ^ (kOnes * c);
  return ~(((v & kLow7) + kLow7) | v) & kHighs;
}
std::uint64_t quotes_and_backslashes(std::uint64_t w) { return equal_to(w, '"') | equal_to(w, '\\'); }

// Eight bytes as they lie in memory, the first in the low byte.
std::uint64_t load(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// Where the first flagged byte of a mask is, and how many are flagged (one bit a byte:
// the multiplication adds them up in the top byte).
unsigned first_flagged(std::uint64_t mask) { return static_cast<unsigned>(__builtin_ctzll(mask)) / 8; }
std::size_t flagged_count(std::uint64_t mask) { return static_cast<std::size_t>(((mask >> 7) * kOnes) >> 56); }

}  // namespace

std::size_t json_text_size(std::string_view text) {
  std::size_t size = text.size() + 2;
  const char* p = text.data();
  const char* const end = p + text.size();
  for (; end - p >= 8; p += 8) {
    const std::uint64_t w = load(p);
    if (controls(w) != 0) {
      for (int k = 0; k < 8; ++k) size += kExtra[static_cast<unsigned char>(p[k])];
    } else {
      // A quotation mark or backslash adds one byte each.
      size += flagged_count(quotes_and_backslashes(w));
    }
  }
  for (; p < end; ++p) size += kExtra[static_cast<unsigned char>(*p)];
  return size;
}

char* write_json_text(char* out, std::string_view text) {
  *out++ = '"';
  const char* p = text.data();
  const char* const end = p + text.size();
  while (end - p >= 8) {
    const std::uint64_t w = load(p);
    const std::uint64_t mask = controls(w) | quotes_and_backslashes(w);
    if (mask == 0) {
      std::memcpy(out, p, 8);
      out += 8;
      p += 8;
    } else if ((mask & (mask - 1)) == 0) {
      // One escape: the clean bytes before it are copied, then it, and the rest is looked
      // at again with what follows.
      const unsigned clean = first_flagged(mask);
      std::memcpy(out, p, 8);
      out += clean;
      p += clean;
      const Written& e = kWritten[static_cast<unsigned char>(*p++)];
      std::memcpy(out, e.text, 8);
      out += e.length;
    } else {
      // Escapes close together (as in a body of JSON): each byte's text is copied from the
      // table without a branch.
      for (int k = 0; k < 8; ++k) {
        const Written& e = kWritten[static_cast<unsigned char>(p[k])];
        std::memcpy(out, e.text, 8);
        out += e.length;
      }
      p += 8;
    }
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
