// Writes a JSON value built with nlohmann-json as compact text: no white space, object
// members in their insertion order, strings with the standard escapes only (\" \\ \b
// \f \n \r \t, other control characters as \u00xx in lower case; everything else,
// solidus and non-ASCII included, as its UTF-8 bytes; ill-formed UTF-8 replaced by
// U+FFFD), integers in decimal, and floating-point numbers in the shortest form that
// reads back as the same 64-bit value (a whole value keeps ".0").
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kobu::typed_json {

std::string write_compact(const nlohmann::ordered_json& value);
std::string write_compact(const nlohmann::json& value);

// Appends `text` as a JSON string with the escapes above; `text` must be well-formed
// UTF-8 already (nothing is replaced). For records written field by field.
void append_json_string(std::string& out, std::string_view text);

// Appends any bytes as write_compact writes a string: ill-formed UTF-8 replaced, then escaped.
void append_json_text(std::string& out, std::string_view raw);

// The shortest round-trip text of a finite double, e.g. "35.0", "12.3456", "1e+21".
std::string format_double(double value);

}  // namespace kobu::typed_json
