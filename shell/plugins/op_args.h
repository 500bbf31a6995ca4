// Reading an operation's argument object and answering it, for the plug-ins.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/operations.h"
#include "src/typed_json/typed_json.h"

namespace kobu::plugins {

// The arguments of one call. `get` reads a member by key; a required member that is
// missing, or any member that does not decode, rejects the call (once) and returns false.
class OpArgs {
 public:
  explicit OpArgs(const shell::OperationCall& call) : call_(call) {
    try {
      value_ = typed_json::parse(call.args_json.empty() ? "{}" : call.args_json,
                                 typed_json::Duplicates::last_wins);
      if (!value_.is_object()) typed_json::fail_type(value_, "a map");
    } catch (const typed_json::Error& e) {
      fail("", e.what());
    }
  }

  bool ok() const { return ok_; }

  template <class T>
  bool get(const char* key, T& out) {
    if (!ok_) return false;
    const typed_json::Value* member = value_.find(key);
    try {
      if (!member) {
        if constexpr (typed_json::is_optional<T>::value) {
          out.reset();
          return true;
        } else {
          throw typed_json::Error(std::string("missing field `") + key + "`");
        }
      }
      typed_json::decode(*member, out);
      return true;
    } catch (const typed_json::Error& e) {
      fail(key, e.what());
      return false;
    }
  }

  const typed_json::Value* raw(const char* key) const { return ok_ ? value_.find(key) : nullptr; }

 private:
  void fail(const std::string& key, const std::string& message) {
    ok_ = false;
    call_.responder->reject("invalid args `" + key + "` for command `" + call_.name + "`: " +
                            message);
  }

  const shell::OperationCall& call_;
  typed_json::Value value_;
  bool ok_ = true;
};

inline std::string to_json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kobu::plugins
