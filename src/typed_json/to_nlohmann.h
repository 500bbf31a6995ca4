// Turns a value the typed reader has already checked back into an nlohmann-json value,
// for code that must pass a part of a document on as JSON text.
#pragma once

#include <nlohmann/json.hpp>

#include "src/typed_json/typed_json.h"

namespace kobu::typed_json {

// Objects become nlohmann objects (keys sorted; a repeated key keeps its last value),
// integers keep their sign and width.
nlohmann::json to_nlohmann(const Value& value);

}  // namespace kobu::typed_json
