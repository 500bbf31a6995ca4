// The two ways `parse` reads a text. The quick reader handles what command arguments and
// data files almost always are (objects, arrays, strings, short integers, literals) in
// one pass without a tokenizer; it answers nothing for anything else, a fault included,
// and the full reader (nlohmann's SAX parser) then reads the text and words any error.
// Whatever the quick reader answers is the tree the full reader builds.
#pragma once

#include <optional>
#include <string_view>

#include "src/typed_json/typed_json.h"

namespace kobu::typed_json::detail {

inline constexpr std::size_t kMaxDepth = 128;

std::optional<Value> parse_quick(std::string_view text, Duplicates duplicates);
// Throws Error on any fault.
Value parse_full(std::string_view text, Duplicates duplicates);

// A repeated key keeps its first position and its last value.
void keep_last_values(Value& object);

}  // namespace kobu::typed_json::detail
