#include "http_engine/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace kobu::http_engine {

void reserve_buffer(std::string& s, std::size_t capacity) {
  if (capacity <= s.capacity()) return;
  s.reserve(capacity);
  if (capacity < kLargeBuffer) return;
  constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
  const auto start = reinterpret_cast<std::uintptr_t>(s.data());
  const std::uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t to = (start + s.capacity()) & ~(kHuge - 1);
  // Only advice: without huge pages the buffer works the same.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace kobu::http_engine
