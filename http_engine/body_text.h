// A response body's bytes as the record's text: well-formed UTF-8 with each ill-formed
// sequence replaced by U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace kobu::http_engine {

bool is_well_formed_utf8(std::string_view bytes);

// Takes the bytes over and answers them unchanged when they are well formed already, so a
// valid body is never copied; only a body that needs a repair is written anew.
std::string body_text(std::string bytes);

}  // namespace kobu::http_engine
