#pragma once

#include <string_view>

namespace kobu::http_engine {

// The standard reason phrase of a status code; empty for a code without one.
std::string_view reason_phrase(unsigned status);

}  // namespace kobu::http_engine
