/*
 * Tests the typed JSON library from text to values and back. parse builds a Value tree, read<T>
 * turns it into C++ types through decode functions such as the one for Part, and both report
 * faults by throwing Error, whose exact text is compared. Further tests cover the conversion to
 * nlohmann and the compact writer. The last part compares two readers: parse_quick may decline a
 * text, but what it does accept must be accepted by parse_full with the same tree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <cstring>

#include "src/typed_json/compact_writer.h"
#include "src/typed_json/parse_paths.h"
#include "src/typed_json/to_nlohmann.h"
#include "src/typed_json/typed_json.h"

using namespace kobu::typed_json;

namespace {

struct Part {
  std::string kind;
  std::string field_name;
  std::optional<std::string> value;
};

// This overload is what lets read build a Part, alone or inside a vector. The chained calls throw
// at once on a wrong type, while a missing field is reported by finish, so [{"value":1}] complains
// about the integer and not about the absent kind.
void decode(const Value& v, Part& p) {
  Record r(v, "Part");
  r.field("kind", p.kind).field("fieldName", p.field_name).field("value", p.value);
  r.finish();
}

// The message of decoding `json` as T, or "ok".
template <class T>
std::string outcome(const std::string& json, Duplicates d = Duplicates::keep) {
  // Parse faults and decode faults are both Error, so either one comes back as text to compare.
  try {
    (void)read<T>(parse(json, d));
    return "ok";
  } catch (const Error& e) {
    return e.what();
  }
}

// The target type is hidden inside run, so one table can hold cases for strings, numbers, maps and
// lists.
struct Case {
  std::string json;
  std::function<std::string(const std::string&)> run;
  std::string expected;
};

}  // namespace

TEST(TypedJson, MismatchMessages) {
  using Str = std::string;
  const auto as_string = [](const Str& j) { return outcome<Str>(j); };
  const auto as_u64 = [](const Str& j) { return outcome<std::uint64_t>(j); };
  const auto as_u16 = [](const Str& j) { return outcome<std::uint16_t>(j); };
  const auto as_bool = [](const Str& j) { return outcome<bool>(j); };
  const auto as_f64 = [](const Str& j) { return outcome<double>(j); };
  const auto as_map = [](const Str& j) { return outcome<std::map<Str, Str>>(j); };
  const auto as_list = [](const Str& j) { return outcome<std::vector<Part>>(j); };
  const auto as_opt = [](const Str& j) { return outcome<std::optional<Str>>(j); };
  // "Invalid type" means the wrong kind of JSON value; "invalid value" means an integer outside
  // the target's range, as with 70000 for a u16, which ends at 65535. A number written with a
  // fraction is never an integer here, so 200.0 is refused for a u16, while 35 is accepted as a
  // double. Field names are case-sensitive: "Kind" is an unknown member, and kind is then missing.
  const std::vector<Case> cases = {
      {"5", as_string, "invalid type: integer `5`, expected a string"},
      {"null", as_string, "invalid type: null, expected a string"},
      {"true", as_string, "invalid type: boolean `true`, expected a string"},
      {"2.5", as_string, "invalid type: floating point `2.5`, expected a string"},
      {"[1]", as_string, "invalid type: sequence, expected a string"},
      {"{}", as_string, "invalid type: map, expected a string"},
      {"-1", as_u64, "invalid value: integer `-1`, expected u64"},
      {"2.5", as_u64, "invalid type: floating point `2.5`, expected u64"},
      {"\"10\"", as_u64, "invalid type: string \"10\", expected u64"},
      {"18446744073709551615", as_u64, "ok"},
      {"70000", as_u16, "invalid value: integer `70000`, expected u16"},
      {"200.0", as_u16, "invalid type: floating point `200.0`, expected u16"},
      {"65535", as_u16, "ok"},
      {"1", as_bool, "invalid type: integer `1`, expected a boolean"},
      {"35", as_f64, "ok"},
      {"\"x\"", as_f64, "invalid type: string \"x\", expected f64"},
      {"{\"a\":\"1\",\"b\":2}", as_map, "invalid type: integer `2`, expected a string"},
      {"[]", as_map, "invalid type: sequence, expected a map"},
      {"null", as_opt, "ok"},
      {"7", as_opt, "invalid type: integer `7`, expected a string"},
      {"{}", as_list, "invalid type: map, expected a sequence"},
      {"[\"a\"]", as_list, "invalid type: string \"a\", expected struct Part"},
      {"[{\"Kind\":\"text\",\"fieldName\":\"a\"}]", as_list, "missing field `kind`"},
      {"[{}]", as_list, "missing field `kind`"},
      {"[{\"kind\":5,\"fieldName\":\"a\"}]", as_list, "invalid type: integer `5`, expected a string"},
      // A wrong type is reported before a missing field.
      {"[{\"value\":1}]", as_list, "invalid type: integer `1`, expected a string"},
      {"[{\"kind\":\"t\",\"kind\":\"t\",\"fieldName\":\"\"}]", as_list, "duplicate field `kind`"},
      // Unknown members are skipped, repeated or not.
      {"[{\"kind\":\"t\",\"fieldName\":\"\",\"x\":[],\"x\":{}}]", as_list, "ok"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(c.json), c.expected) << c.json;
  }
}

TEST(TypedJson, RecordFieldsAndAbsentOptionals) {
  // An explicit null leaves the optional empty, the unknown "extra" is skipped with all it
  // contains, and the order of the members does not matter.
  const Part p = read<Part>(parse(R"({"fieldName":"f","extra":{"deep":[1]},"kind":"file","value":null})"));
  EXPECT_EQ(p.kind, "file");
  EXPECT_EQ(p.field_name, "f");
  EXPECT_FALSE(p.value.has_value());
  const Part q = read<Part>(parse(R"({"kind":"text","fieldName":"a","value":"v"})"));
  EXPECT_EQ(q.value, std::optional<std::string>("v"));
}

TEST(TypedJson, RepeatedKeys) {
  // A map keeps the last value of a repeated key.
  const auto m = read<std::map<std::string, std::string>>(parse(R"({"a":"1","a":"2"})"));
  EXPECT_EQ(m.at("a"), "2");
  // With last_wins, a repeated record field is no longer a fault and the last value counts.
  const Value v = parse(R"({"kind":"a","fieldName":"f","kind":"b"})", Duplicates::last_wins);
  // Three members become two: the second "kind" overwrites the value but keeps the first one's
  // place, giving kind "b" and then fieldName "f".
  ASSERT_EQ(v.object.size(), 2u);
  EXPECT_EQ(v.object[0].first, "kind");
  EXPECT_EQ(read<Part>(v).kind, "b");
  EXPECT_EQ(v.find("kind")->string, "b");
  EXPECT_EQ(v.find("nope"), nullptr);
}

TEST(TypedJson, ParseRefusals) {
  // Each text breaks one rule that a lenient reader might let pass. The last nests 200 arrays,
  // while the 100 nested below are still accepted.
  const std::vector<std::string> refused = {
      "",
      "\xEF\xBB\xBF{}",            // byte-order mark
      "{} x",                      // trailing text
      "{\"a\":1,}",
      "\"\\ud83d\"",               // unpaired surrogate escape
      "\"\xC3\"",                  // truncated UTF-8 inside a string
      "\"\xED\xA0\x80\"",          // encoded surrogate
      std::string(200, '[') + std::string(200, ']'),  // too deep
  };
  for (const std::string& text : refused) {
    EXPECT_THROW(parse(text), Error) << text;
  }
  EXPECT_NO_THROW(parse(" \n{\"a\":[1,-2,3.5,\"\\ud83d\\ude00\"]}\r\n\t"));
  EXPECT_NO_THROW(parse(std::string(100, '[') + std::string(100, ']')));
}

TEST(TypedJson, NumberKinds) {
  // The kind follows from how the number is written and whether it fits. -0 becomes an unsigned
  // zero, 1.0 and 1e2 are floating despite their whole values, and 18446744073709551616 is 2^64,
  // one too large for 64 bits, so it falls back to floating.
  const Value v = parse("[0,-0,-7,1.0,1e2,18446744073709551616]");
  const std::vector<Value::Kind> kinds = {Value::Kind::unsigned_int, Value::Kind::unsigned_int,
                                          Value::Kind::negative,     Value::Kind::floating,
                                          Value::Kind::floating,     Value::Kind::floating};
  ASSERT_EQ(v.array.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(v.array[i].kind, kinds[i]) << i;
  EXPECT_EQ(read<double>(v.array[2]), -7.0);
}

TEST(TypedJson, Utf8Validity) {
  // The refused rows are a cut-off sequence, an overlong form of "/", an encoded surrogate, a code
  // point above U+10FFFF, a byte that UTF-8 never uses, and a three-byte sequence without its last
  // byte.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"plain", true},          {"caf\xC3\xA9", true},   {"\xE2\x80\xA6", true},
      {"\xF0\x9F\x98\x80", true}, {"\xC3", false},         {"\xC0\xAF", false},
      {"\xED\xA0\x80", false},  {"\xF4\x90\x80\x80", false}, {"\xFF", false},
      {"\xE2\x80", false},
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(is_valid_utf8(bytes), valid) << bytes;
}

TEST(ToNlohmann, EveryKindRoundTrips) {
  const Value v = parse(
      "{\"s\":\"caf\u00e9\",\"n\":[null,true,false],\"i\":[-9223372036854775808,"
      "18446744073709551615,0,2.5],\"o\":{\"k\":{}},\"d\":1,\"d\":[2]}");
  // The integers are the two ends of the 64-bit ranges. Both would lose digits if they went
  // through a double, so the type checks below matter as much as the values.
  const nlohmann::json j = to_nlohmann(v);
  EXPECT_TRUE(j["i"][0].is_number_integer());
  EXPECT_EQ(j["i"][0].get<std::int64_t>(), INT64_MIN);
  EXPECT_TRUE(j["i"][1].is_number_unsigned());
  EXPECT_EQ(j["i"][1].get<std::uint64_t>(), UINT64_MAX);
  EXPECT_TRUE(j["i"][3].is_number_float());
  // Keys come out sorted; a repeated key keeps its last value.
  EXPECT_EQ(j.dump(),
            "{\"d\":[2],\"i\":[-9223372036854775808,18446744073709551615,0,2.5],"
            "\"n\":[null,true,false],\"o\":{\"k\":{}},\"s\":\"caf\xC3\xA9\"}");
  EXPECT_EQ(to_nlohmann(parse("7")).dump(), "7");
}

TEST(CompactWriter, NumbersAndStrings) {
  const std::vector<std::pair<double, std::string>> doubles = {
      {35.0, "35.0"}, {35.25, "35.25"}, {12.3456, "12.3456"}, {0.1, "0.1"},
      // Shortest form: nlohmann's own dump writes 160.97165441248941 here.
      {160.9716544124894, "160.9716544124894"}, {1e21, "1e+21"}, {-0.5, "-0.5"}};
  for (const auto& [d, text] : doubles) {
    EXPECT_EQ(format_double(d), text);
    // The short text must still read back as the very same double, so no digit that matters was
    // dropped.
    EXPECT_EQ(std::stod(text), d);
  }
  // The ordered variant keeps insertion order, so "z" is written before "a".
  nlohmann::ordered_json j;
  j["z"] = "q\"\\/\b\f\n\r\t\x01\x1f\x7f\xC3\xA9";
  j["a"] = nlohmann::ordered_json::array({1, -2, 18446744073709551615ull, true, nullptr});
  // FF gives one replacement character and the cut-off pair E2 80 gives two, one for each byte, so
  // the result holds three.
  j["bad"] = std::string("x\xFFy\xE2\x80");
  j["e"] = nlohmann::ordered_json::object();
  EXPECT_EQ(write_compact(j),
            "{\"z\":\"q\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\xC3\xA9\","
            "\"a\":[1,-2,18446744073709551615,true,null],\"bad\":\"x\xEF\xBF\xBDy\xEF\xBF\xBD\xEF\xBF\xBD\",\"e\":{}}");
}

namespace {

// Stricter than equal values: the kinds must match, so an unsigned 1 and a floating 1.0 differ,
// and object members are compared by position, repeated keys included. Comparing doubles with ==
// would miss a lost sign on zero.
bool same_tree(const Value& a, const Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Value::Kind::null: return true;
    case Value::Kind::boolean: return a.boolean == b.boolean;
    case Value::Kind::negative: return a.negative == b.negative;
    case Value::Kind::unsigned_int: return a.unsigned_int == b.unsigned_int;
    // Bit for bit: the two readers must round alike.
    case Value::Kind::floating: return std::memcmp(&a.floating, &b.floating, sizeof(double)) == 0;
    case Value::Kind::string: return a.string == b.string;
    case Value::Kind::array:
      if (a.array.size() != b.array.size()) return false;
      for (std::size_t i = 0; i < a.array.size(); ++i) {
        if (!same_tree(a.array[i], b.array[i])) return false;
      }
      return true;
    case Value::Kind::object:
      if (a.object.size() != b.object.size()) return false;
      for (std::size_t i = 0; i < a.object.size(); ++i) {
        if (a.object[i].first != b.object[i].first || !same_tree(a.object[i].second, b.object[i].second)) return false;
      }
      return true;
  }
  return false;
}

// The quick reader answers only what the full reader reads, and the same tree; `quick`
// counts the texts it answered.
void expect_readers_agree(const std::string& text, Duplicates d, int& quick) {
  using namespace kobu::typed_json::detail;
  // An empty result means that the quick reader leaves the text to the full one; it does not say
  // the text is invalid, so there is nothing to compare.
  const std::optional<Value> fast = parse_quick(text, d);
  if (!fast) return;
  ++quick;
  try {
    const Value full = parse_full(text, d);
    EXPECT_TRUE(same_tree(*fast, full)) << text;
  } catch (const Error& e) {
    ADD_FAILURE() << "the quick reader took a text the full one refuses (" << e.what() << "): " << text;
  }
}

}  // namespace

TEST(QuickReader, ReadsCommonTextsAsTheFullReaderDoes) {
  // Covers escapes, surrogate pairs, raw UTF-8, repeated keys and 128 nested arrays. The number
  // row holds values that are hard to round, such as 9007199254740993, which is 2^53 + 1 and lies
  // halfway between two doubles, though as written it still fits an integer.
  const std::vector<std::string> texts = {
      R"({"requestId":"r-1","method":"GET","url":"http://127.0.0.1:8080/a?b=c","headers":{"Accept":"application/json"},"useSystemProxy":false,"logRequest":true})",
      " \n{\"a\":[1,-2,3.5,\"\\ud83d\\ude00\"]}\r\n\t",
      R"({"k":"a","k":"b","x":{"y":1,"y":[2],"z":null},"k":"c"})",
      R"([0,-0,-7,1.0,1e2,-1.5E-3,2.2250738585072011e-308,4.9e-324,1.7976931348623157e308,9007199254740993,0.1,1e23,123456789012345678,-123456789012345678])",
      "\"esc \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u0000 \\u00e9 \\u20AC \\uD834\\uDD1E\"",
      "\"caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x98\x80 \x7F\"",
      "true", "false", "null", "0", "[]", "{}", "[[],{},[{}]]",
      std::string(128, '[') + std::string(128, ']'),
  };
  int quick = 0;
  for (const std::string& t : texts) {
    for (Duplicates d : {Duplicates::keep, Duplicates::last_wins}) expect_readers_agree(t, d, quick);
  }
  // Every one of them is the quick reader's to read.
  EXPECT_EQ(quick, static_cast<int>(texts.size()) * 2);
}

TEST(QuickReader, NeverTakesWhatTheFullReaderRefuses) {
  // Each seed cut short at every length, and each of its bytes replaced by bytes that
  // matter to the grammar: thousands of near-miss texts, valid and not.
  const std::vector<std::string> seeds = {
      R"({"a":[1,-20,3.5e+2,true,false,null],"b":{"c":"d\"\\\/\u00e9\ud83d\ude00"},"a":0})",
      "[\"\xC3\xA9\xE0\xA0\x80\xED\x9F\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\",-0,0.5,1E9]",
      std::string(127, '[') + "1" + std::string(127, ']'),
  };
  const std::string bytes = std::string("{}[]\":,\\-+.eE0190 \t\n\r\x01\x7F\x80\xBF\xC0\xC2\xE0\xED\xF0\xF4\xF5\xFFtfnu");
  int quick = 0, texts = 0;
  for (const std::string& seed : seeds) {
    // Runs from the empty text up to and including the whole seed, so the unchanged seed is tried
    // as well.
    for (std::size_t n = 0; n <= seed.size(); ++n) {
      expect_readers_agree(seed.substr(0, n), Duplicates::last_wins, quick);
      ++texts;
    }
    for (std::size_t i = 0; i < seed.size(); ++i) {
      for (char b : bytes) {
        std::string t = seed;
        t[i] = b;
        for (Duplicates d : {Duplicates::keep, Duplicates::last_wins}) expect_readers_agree(t, d, quick);
        // Counts one text for each duplicate rule, matching the two calls above, so that texts
        // stays comparable with quick.
        texts += 2;
      }
      // The added bracket has no partner, so outside a string the text is malformed, while inside
      // one it can be an ordinary character. In the third seed it also takes the nesting from 127
      // to 128.
      std::string deeper = seed;
      deeper.insert(i, "[");
      expect_readers_agree(deeper, Duplicates::keep, quick);
      ++texts;
    }
  }
  // Both kinds were met: texts the quick reader read and texts it left to the full one.
  EXPECT_GT(quick, 100);
  EXPECT_LT(quick, texts);
}
