#pragma once

#include <string_view>

namespace kobu::http_engine {

// Removes the Unicode White_Space characters at both ends of a UTF-8 text.
std::string_view trim_white_space(std::string_view text);
// true when the text is empty or white space only.
inline bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

}  // namespace kobu::http_engine
