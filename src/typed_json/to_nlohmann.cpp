/*
 * Rebuilds a parsed Value tree as an nlohmann::json tree, recursing through arrays and objects and
 * reading just the payload member that `kind` selects.
 */
#include "src/typed_json/to_nlohmann.h"

namespace kobu::typed_json {

nlohmann::json to_nlohmann(const Value& value) {
  switch (value.kind) {
    case Value::Kind::null: return nullptr;
    case Value::Kind::boolean: return value.boolean;
    case Value::Kind::negative: return value.negative;
    case Value::Kind::unsigned_int: return value.unsigned_int;
    case Value::Kind::floating: return value.floating;
    case Value::Kind::string: return value.string;
    case Value::Kind::array: {
      // Starting from an explicit array matters for an empty list: a default-constructed json is
      // null, so `[]` would come out as `null`.
      nlohmann::json out = nlohmann::json::array();
      for (const Value& item : value.array) out.push_back(to_nlohmann(item));
      return out;
    }
    case Value::Kind::object: {
      nlohmann::json out = nlohmann::json::object();
      for (const auto& [key, member] : value.object) out[key] = to_nlohmann(member);
      return out;
    }
  }
  return nullptr;
}

}  // namespace kobu::typed_json
