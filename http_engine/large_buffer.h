// Buffers for large bodies. A fresh page costs more to fault in than to fill, so a buffer
// of several MiB asks the kernel for huge pages where it leaves that to the program.
#pragma once

#include <cstddef>
#include <string>

namespace kobu::http_engine {

inline constexpr std::size_t kLargeBuffer = 4 * 1024 * 1024;

// s.reserve(capacity), advising huge pages for a large buffer.
void reserve_buffer(std::string& s, std::size_t capacity);

}  // namespace kobu::http_engine
