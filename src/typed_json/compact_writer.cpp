/*
 * Turns an nlohmann value into compact JSON text by walking it recursively and appending to a
 * single output string. Strings and object keys share one path: ill-formed UTF-8 is replaced
 * first, then the escapes are applied. Doubles go through format_double, which other code also
 * uses for its texts.
 */
#include "src/typed_json/compact_writer.h"

#include <charconv>
#include <cmath>

#include "src/typed_json/typed_json.h"
#include "src/whatwg_url/utf8.h"

namespace kobu::typed_json {
namespace {

// Ill-formed sequences become U+FFFD, one per offending byte.
std::string well_formed(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    // After a bad byte the scan moves on by one byte, not by a guessed length, so a valid
    // character right behind it survives: 61 FF 62 becomes "a", U+FFFD, "b".
    const auto seq = whatwg_url::detail::utf8_sequence_at(s, i);
    if (seq.valid) {
      out.append(s.substr(i, seq.length));
      i += seq.length;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

void write_string(const std::string& raw, std::string& out) { append_json_text(out, raw); }

// A template because ordered_json and json are distinct types with the same interface. It calls
// itself for nested values, so stack use grows with the nesting depth.
template <class Json>
void write(const Json& v, std::string& out) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
    // Binary and discarded values have no JSON form; writing null keeps the surrounding text
    // valid.
    case nlohmann::json::value_t::binary:
      out += "null";
      return;
    case nlohmann::json::value_t::boolean:
      out += v.template get<bool>() ? "true" : "false";
      return;
    case nlohmann::json::value_t::number_integer:
      out += std::to_string(v.template get<std::int64_t>());
      return;
    case nlohmann::json::value_t::number_unsigned:
      out += std::to_string(v.template get<std::uint64_t>());
      return;
    case nlohmann::json::value_t::number_float:
      out += format_double(v.template get<double>());
      return;
    case nlohmann::json::value_t::string:
      write_string(v.template get_ref<const std::string&>(), out);
      return;
    case nlohmann::json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ',';
        first = false;
        write(item, out);
      }
      out += ']';
      return;
    }
    case nlohmann::json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        write_string(it.key(), out);
        out += ':';
        write(it.value(), out);
      }
      out += '}';
      return;
    }
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Bytes that need no escape stay in the pending run. For a"b the quotation mark at index 1
    // flushes "a", sets run to 2 and adds the escape; the append after the loop copies "b".
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  out.append(s.substr(run));
  out += '"';
}

void append_json_text(std::string& out, std::string_view raw) {
  // Valid text, the usual case, is escaped straight from the input without the repaired copy.
  if (is_valid_utf8(raw)) {
    append_json_string(out, raw);
  } else {
    append_json_string(out, well_formed(raw));
  }
}

std::string format_double(double value) {
  // JSON has no spelling for infinity or NaN.
  if (!std::isfinite(value)) return "null";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, res.ptr);
  // to_chars writes 35.0 as "35", which would read back as an integer, so ".0" is added; "12.5"
  // and "1e+21" already show that they are floating-point.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string write_compact(const nlohmann::ordered_json& value) {
  std::string out;
  write(value, out);
  return out;
}

// nlohmann::json keeps its members sorted by key, so here the output follows that order, not
// insertion.
std::string write_compact(const nlohmann::json& value) {
  std::string out;
  write(value, out);
  return out;
}

}  // namespace kobu::typed_json
