// Scalar decoders and the record reader, with the decoder's mismatch texts.
#include <cstdio>
#include <limits>

#include "src/typed_json/compact_writer.h"
#include "src/typed_json/typed_json.h"

namespace kobu::typed_json {
namespace {

std::string quote(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char esc[12];
          std::snprintf(esc, sizeof esc, "\\u{%x}", c);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

// For a value of an acceptable kind that is out of range; fail_type is for the wrong kind
// altogether.
[[noreturn]] void fail_value(const Value& found, std::string_view expected) {
  throw Error("invalid value: " + describe(found) + ", expected " + std::string(expected));
}

// Integers of a range; a fraction or any other kind is a type mismatch.
std::uint64_t unsigned_in_range(const Value& v, std::uint64_t max, std::string_view expected) {
  if (v.kind == Value::Kind::unsigned_int) {
    // With the u16 limit, 70000 fails as "invalid value: integer `70000`, expected u16".
    if (v.unsigned_int > max) fail_value(v, expected);
    return v.unsigned_int;
  }
  // A negative integer is still an integer, so -1 is reported as an invalid value, while 1.5 or a
  // string goes on to be an invalid type.
  if (v.kind == Value::Kind::negative) fail_value(v, expected);
  fail_type(v, expected);
}

}  // namespace

std::string describe(const Value& v) {
  switch (v.kind) {
    case Value::Kind::null: return "null";
    case Value::Kind::boolean: return std::string("boolean `") + (v.boolean ? "true" : "false") + "`";
    case Value::Kind::negative: return "integer `" + std::to_string(v.negative) + "`";
    case Value::Kind::unsigned_int: return "integer `" + std::to_string(v.unsigned_int) + "`";
    // format_double keeps the ".0" of a whole number, so the message shows 35.0 as floating-point
    // and not as the integer 35.
    case Value::Kind::floating: return "floating point `" + format_double(v.floating) + "`";
    case Value::Kind::string: return "string " + quote(v.string);
    case Value::Kind::array: return "sequence";
    case Value::Kind::object: return "map";
  }
  return "value";
}

void fail_type(const Value& found, std::string_view expected) {
  throw Error("invalid type: " + describe(found) + ", expected " + std::string(expected));
}

void decode(const Value& v, std::string& out) {
  if (v.kind != Value::Kind::string) fail_type(v, "a string");
  out = v.string;
}

void decode(const Value& v, bool& out) {
  if (v.kind != Value::Kind::boolean) fail_type(v, "a boolean");
  out = v.boolean;
}

void decode(const Value& v, std::uint16_t& out) {
  // The range check has already run, so the cast cannot drop bits.
  out = static_cast<std::uint16_t>(unsigned_in_range(v, 0xFFFF, "u16"));
}

void decode(const Value& v, std::uint64_t& out) {
  out = unsigned_in_range(v, std::numeric_limits<std::uint64_t>::max(), "u64");
}

// Integers are accepted because a whole number may be written without a fraction, as in 35. Beyond
// 2^53 the conversion may round.
void decode(const Value& v, double& out) {
  switch (v.kind) {
    case Value::Kind::floating: out = v.floating; return;
    case Value::Kind::unsigned_int: out = static_cast<double>(v.unsigned_int); return;
    case Value::Kind::negative: out = static_cast<double>(v.negative); return;
    default: fail_type(v, "f64");
  }
}

// Runs the reads registered by the field calls, in the order of the members in the text, so the
// first bad or repeated member there decides the error. Missing fields are looked for only after
// that pass.
void Record::finish() {
  if (value_.kind != Value::Kind::object) fail_type(value_, "struct " + name_);
  for (const auto& [key, member] : value_.object) {
    for (Field& f : fields_) {
      // A member that matches no registered field falls through the loop and is ignored.
      if (f.name != key) continue;
      // Repeats show up here only if the text was parsed with Duplicates::keep; last_wins has
      // merged them by then.
      if (f.seen) throw Error("duplicate field `" + f.name + "`");
      f.seen = true;
      f.read(member);
      break;
    }
  }
  for (const Field& f : fields_) {
    if (f.required && !f.seen) throw Error("missing field `" + f.name + "`");
  }
}

}  // namespace kobu::typed_json
