// The one typed JSON reader of the back end. Every command argument and every data
// file is read through it; nlohmann-json only writes.
//
// Reading has two steps:
//   1. `parse` turns a JSON text into a `Value` tree. It refuses a UTF-8 byte-order
//      mark, anything after the value, unpaired surrogate escapes, invalid UTF-8 and
//      nesting deeper than 128. Object members keep their document order and, with
//      `Duplicates::keep`, every occurrence of a key (records then refuse a repeated
//      field); with `Duplicates::last_wins` a repeated key keeps its first position
//      and its last value, as a JSON object value held in a map would.
//   2. `decode(value, out)` fills a typed value or throws `Error` whose message is the
//      decoder's mismatch text, e.g.
//        invalid type: integer `5`, expected a string
//        invalid value: integer `-1`, expected u64
//        missing field `kind`
//        duplicate field `day`
//
// Supported out types: std::string, bool, std::uint16_t, std::uint64_t, double,
// std::optional<T> (null means not given), std::vector<T>, std::map<std::string, T>
// and std::unordered_map<std::string, T> (a repeated key keeps its last value), and
// records: write `void decode(const Value&, MyRecord&)` next to the record using
// `Record`:
//
//   void decode(const Value& v, Part& p) {
//     Record r(v, "Part");                    // expected text "struct Part"
//     r.field("kind", p.kind)                 // required: plain type
//      .field("value", p.value);              // optional: std::optional<T>
//     r.finish();                             // decodes in document order, then
//   }                                         // reports the first missing field
//
// Unknown members are skipped whatever they hold. A wrong type is reported before
// a missing field, since members are decoded in the order they appear.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kobu::typed_json {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Value {
  enum class Kind { null, boolean, negative, unsigned_int, floating, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  std::int64_t negative = 0;        // Kind::negative: an integer below zero
  std::uint64_t unsigned_int = 0;   // Kind::unsigned_int: an integer from zero up
  double floating = 0;              // Kind::floating: a fraction, exponent or huge integer
  std::string string;
  std::vector<Value> array;
  std::vector<std::pair<std::string, Value>> object;

  bool is_object() const { return kind == Kind::object; }
  // The member under exactly `key` (its last occurrence); nullptr when absent or
  // when this is not an object.
  const Value* find(std::string_view key) const;
};

enum class Duplicates { keep, last_wins };

// Throws Error on any syntax fault.
Value parse(std::string_view text, Duplicates duplicates = Duplicates::keep);

// True when `bytes` is well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

// The decoder's description of a value found: "null", "boolean `true`",
// "integer `5`", "floating point `2.5`", "string \"x\"", "sequence", "map".
std::string describe(const Value& value);
[[noreturn]] void fail_type(const Value& found, std::string_view expected);

void decode(const Value& v, std::string& out);
void decode(const Value& v, bool& out);
void decode(const Value& v, std::uint16_t& out);
void decode(const Value& v, std::uint64_t& out);
void decode(const Value& v, double& out);

template <class T>
void decode(const Value& v, std::optional<T>& out) {
  if (v.kind == Value::Kind::null) {
    out.reset();
    return;
  }
  T inner{};
  decode(v, inner);
  out = std::move(inner);
}

template <class T>
void decode(const Value& v, std::vector<T>& out) {
  if (v.kind != Value::Kind::array) fail_type(v, "a sequence");
  std::vector<T> items;
  items.reserve(v.array.size());
  for (const Value& item : v.array) {
    T t{};
    decode(item, t);
    items.push_back(std::move(t));
  }
  out = std::move(items);
}

template <class Map>
void decode_map(const Value& v, Map& out) {
  if (v.kind != Value::Kind::object) fail_type(v, "a map");
  Map result;
  for (const auto& [key, member] : v.object) {
    typename Map::mapped_type t{};
    decode(member, t);
    result.insert_or_assign(key, std::move(t));
  }
  out = std::move(result);
}

template <class T>
void decode(const Value& v, std::map<std::string, T>& out) {
  decode_map(v, out);
}

template <class T>
void decode(const Value& v, std::unordered_map<std::string, T>& out) {
  decode_map(v, out);
}

// Decodes `v` into a fresh T.
template <class T>
T read(const Value& v) {
  T t{};
  decode(v, t);
  return t;
}

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

// Reads one record (a JSON object of named fields).
class Record {
 public:
  Record(const Value& v, std::string name) : value_(v), name_(std::move(name)) {}

  template <class T>
  Record& field(std::string name, T& out) {
    fields_.push_back(Field{std::move(name), !is_optional<T>::value, false,
                            [&out](const Value& member) { decode(member, out); }});
    return *this;
  }

  // Throws Error for a non-object, a repeated known field, a mismatched member or a
  // missing required field.
  void finish();

 private:
  struct Field {
    std::string name;
    bool required;
    bool seen;
    std::function<void(const Value&)> read;
  };
  const Value& value_;
  std::string name_;
  std::vector<Field> fields_;
};

}  // namespace kobu::typed_json
