// Builds a Value tree from JSON text: the quick reader when it can, else nlohmann's SAX
// parser, which keeps number kinds apart and lets repeated object keys through for the
// record readers to judge.
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "src/typed_json/parse_paths.h"
#include "src/typed_json/typed_json.h"
#include "src/whatwg_url/utf8.h"

namespace kobu::typed_json {
namespace {

using detail::kMaxDepth;

class Builder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit Builder(Duplicates duplicates) : duplicates_(duplicates) {}

  Value root;
  std::string error;

  bool null() override { return add(Value{}); }
  bool boolean(bool b) override {
    Value v;
    v.kind = Value::Kind::boolean;
    v.boolean = b;
    return add(std::move(v));
  }
  bool number_integer(number_integer_t n) override {
    Value v;
    if (n < 0) {
      v.kind = Value::Kind::negative;
      v.negative = n;
    } else {
      v.kind = Value::Kind::unsigned_int;
      v.unsigned_int = static_cast<std::uint64_t>(n);
    }
    return add(std::move(v));
  }
  bool number_unsigned(number_unsigned_t n) override {
    Value v;
    v.kind = Value::Kind::unsigned_int;
    v.unsigned_int = n;
    return add(std::move(v));
  }
  bool number_float(number_float_t f, const string_t&) override {
    Value v;
    v.kind = Value::Kind::floating;
    v.floating = f;
    return add(std::move(v));
  }
  bool string(string_t& s) override {
    Value v;
    v.kind = Value::Kind::string;
    v.string = std::move(s);
    return add(std::move(v));
  }
  bool binary(binary_t&) override { return fail("binary values are not JSON"); }
  bool start_object(std::size_t) override {
    Value v;
    v.kind = Value::Kind::object;
    return open(std::move(v));
  }
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool end_object() override {
    Value* obj = stack_.back();
    stack_.pop_back();
    if (duplicates_ == Duplicates::last_wins) detail::keep_last_values(*obj);
    return true;
  }
  bool start_array(std::size_t) override {
    Value v;
    v.kind = Value::Kind::array;
    return open(std::move(v));
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    if (error.empty()) error = ex.what();
    return false;
  }

 private:
  bool fail(std::string message) {
    error = std::move(message);
    return false;
  }

  // Places a value in the open container (or as the root) and returns where it lives.
  Value* place(Value v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Value* top = stack_.back();
    if (top->kind == Value::Kind::array) {
      top->array.push_back(std::move(v));
      return &top->array.back();
    }
    top->object.emplace_back(std::move(key_), std::move(v));
    key_.clear();
    return &top->object.back().second;
  }
  bool add(Value v) {
    place(std::move(v));
    return true;
  }
  bool open(Value v) {
    if (stack_.size() >= kMaxDepth) return fail("recursion limit exceeded");
    stack_.push_back(place(std::move(v)));
    return true;
  }

  Duplicates duplicates_;
  std::vector<Value*> stack_;
  std::string key_;
};

}  // namespace

namespace detail {

void keep_last_values(Value& obj) {
  const std::size_t n = obj.object.size();
  if (n < 2) return;
  if (n <= 8) {
    // A few members: compared pairwise, and nothing moves unless a key repeats.
    bool repeated = false;
    for (std::size_t i = 1; i < n && !repeated; ++i) {
      for (std::size_t j = 0; j < i && !repeated; ++j) repeated = obj.object[i].first == obj.object[j].first;
    }
    if (!repeated) return;
  }
  // Indexed by key, so that a large object (a page's header map, say) stays linear.
  std::vector<std::pair<std::string, Value>> kept;
  kept.reserve(n);
  std::unordered_map<std::string_view, std::size_t> position;
  position.reserve(n);
  for (auto& member : obj.object) {
    // Keys stay in obj.object, which is not touched until the loop ends.
    auto [at, fresh] = position.try_emplace(member.first, kept.size());
    if (fresh) {
      kept.emplace_back(member.first, std::move(member.second));
    } else {
      kept[at->second].second = std::move(member.second);
    }
  }
  obj.object = std::move(kept);
}

Value parse_full(std::string_view text, Duplicates duplicates) {
  Builder builder(duplicates);
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                            nlohmann::json::input_format_t::json, true, false);
  if (!ok) throw Error(builder.error.empty() ? "invalid JSON" : builder.error);
  return std::move(builder.root);
}

}  // namespace detail

Value parse(std::string_view text, Duplicates duplicates) {
  // nlohmann skips a byte-order mark silently; a JSON text must not start with one.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    throw Error("expected value at line 1 column 1");
  }
  if (std::optional<Value> quick = detail::parse_quick(text, duplicates)) return std::move(*quick);
  return detail::parse_full(text, duplicates);
}

const Value* Value::find(std::string_view k) const {
  if (kind != Kind::object) return nullptr;
  for (auto it = object.rbegin(); it != object.rend(); ++it) {
    if (it->first == k) return &it->second;
  }
  return nullptr;
}

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto seq = whatwg_url::detail::utf8_sequence_at(bytes, i);
    if (!seq.valid) return false;
    i += seq.length;
  }
  return true;
}

}  // namespace kobu::typed_json
