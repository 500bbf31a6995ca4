// UTF-8 helpers of the URL parser.
#pragma once

#include <string>
#include <string_view>

namespace kobu::whatwg_url::detail {

// Decodes UTF-8, each ill-formed sequence (maximal subpart) read as U+FFFD.
std::u32string decode_utf8(std::string_view bytes);

// Appends the UTF-8 form of one code point (surrogates become U+FFFD).
void append_utf8(std::string& out, char32_t cp);

// Re-encodes bytes as well-formed UTF-8 (ill-formed sequences as U+FFFD).
std::string to_well_formed_utf8(std::string_view bytes);

// Number of code points in well-formed UTF-8.
size_t code_point_count(std::string_view utf8);

}  // namespace kobu::whatwg_url::detail
