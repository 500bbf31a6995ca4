#include "http_engine/body_text.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "src/whatwg_url/utf8.h"

namespace kobu::http_engine {

bool is_well_formed_utf8(std::string_view bytes) {
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // ASCII 32 and then eight bytes at a time: most bodies are mostly ASCII.
    if (i + 32 <= n) {
      std::uint64_t words[4];
      std::memcpy(words, bytes.data() + i, 32);
      if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0) {
        i += 32;
        continue;
      }
    }
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, 8);
      if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
      const std::uint64_t high = word & 0x8080808080808080ULL;
      if (high == 0) {
        i += 8;
        continue;
      }
      // Straight to the first byte that is not ASCII.
      i += static_cast<std::size_t>(__builtin_ctzll(high)) / 8;
    } else if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    whatwg_url::detail::Utf8Sequence seq = whatwg_url::detail::utf8_sequence_at(bytes, i);
    if (!seq.valid) return false;
    i += seq.length;
  }
  return true;
}

std::string body_text(std::string bytes) {
  if (is_well_formed_utf8(bytes)) return bytes;
  std::string repaired = whatwg_url::detail::to_well_formed_utf8(bytes);
  return repaired;
}

}  // namespace kobu::http_engine
