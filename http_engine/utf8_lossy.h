#pragma once

#include <string>
#include <string_view>

namespace kobu::http_engine {

// UTF-8 decoding with replacement: each maximal ill-formed subpart becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace kobu::http_engine
