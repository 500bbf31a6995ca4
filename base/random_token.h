// An unguessable token for names the page must not be able to guess: 256 bits from the
// system's random device as 64 lower-case hex digits.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace kobu::base {

inline std::string random_hex_token() {
  std::random_device device;
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (int i = 0; i < 8; ++i) {
    auto word = static_cast<std::uint32_t>(device());
    for (int j = 0; j < 8; ++j) {
      out += hex[word & 0xF];
      word >>= 4;
    }
  }
  return out;
}

}  // namespace kobu::base
