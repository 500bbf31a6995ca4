/*
 * Decides whether a shell operation may run, returning a refusal text or no value when it may. The
 * grant list is asked first. For operations on a path or address, the argument is then read from
 * the JSON and tested against its scope, and an argument that cannot be read is itself a reason to
 * refuse.
 */
#include "config/permissions.h"

#include <utility>

#include "config/permissions_grants.h"
#include "config/permissions_url_scope.h"
#include "src/typed_json/typed_json.h"

namespace kobu::config {

std::string acl_refusal(const std::string& operation) {
  return "Command " + operation + " not allowed by ACL";
}
std::string forbidden_path(const std::string& path) { return "forbidden path: " + path; }
std::string open_path_refusal(const std::string& path) {
  return "Not allowed to open path " + path;
}
std::string open_url_refusal(const std::string& url) { return "Not allowed to open url " + url; }
std::string shell_open_refusal() {
  return std::string("Scoped command argument at position 0 was found, but failed regex "
                     "validation ") +
         kShellOpenRule;
}

namespace {

// Reads one required string argument; the text of a failure follows the command
// surface's argument errors.
std::optional<std::string> string_arg(const std::string& operation, const std::string& args_json,
                                      const char* key, std::string& out) {
  // No value means success, with `out` filled in; a returned string is the error text.
  try {
    // Empty text counts as an empty object, so it is reported as a missing field, not as a syntax
    // error. If a key is repeated, the last value is the one checked.
    typed_json::Value args = typed_json::parse(args_json.empty() ? "{}" : args_json,
                                               typed_json::Duplicates::last_wins);
    if (!args.is_object()) typed_json::fail_type(args, "a map");
    const typed_json::Value* member = args.find(key);
    if (!member) throw typed_json::Error(std::string("missing field `") + key + "`");
    typed_json::decode(*member, out);
    return std::nullopt;
  } catch (const typed_json::Error& e) {
    return "invalid args `" + std::string(key) + "` for command `" + operation + "`: " + e.what();
  }
}

}  // namespace

GrantAuthority::GrantAuthority(std::shared_ptr<PathScopes> scopes) : scopes_(std::move(scopes)) {}

std::optional<std::string> GrantAuthority::refuse(const std::string& window_label,
                                                  bool local_page, const std::string& operation,
                                                  const std::string& args_json) const {
  // Comes before any parsing, so an operation without a grant gets this text whatever its
  // arguments hold.
  if (!is_granted(window_label, local_page, operation)) return acl_refusal(operation);

  std::string value;
  if (operation == "fs.read_text_file" || operation == "fs.write_text_file") {
    if (auto bad = string_arg(operation, args_json, "path", value)) return bad;
    PathRight right = operation == "fs.read_text_file" ? PathRight::read : PathRight::write;
    // Without a scopes object every path is refused.
    if (!scopes_ || !scopes_->admits(right, value)) return forbidden_path(value);
  } else if (operation == "opener.open_path") {
    if (auto bad = string_arg(operation, args_json, "path", value)) return bad;
    if (!scopes_ || !scopes_->admits(PathRight::open, value)) return open_path_refusal(value);
  } else if (operation == "opener.open_url") {
    if (auto bad = string_arg(operation, args_json, "url", value)) return bad;
    if (!url_scope_admits(value)) return open_url_refusal(value);
  } else if (operation == "shell.open") {
    // The argument is called `path`, but the shell-open rule judges it, not the path scopes.
    if (auto bad = string_arg(operation, args_json, "path", value)) return bad;
    if (!shell_open_admits(value)) return shell_open_refusal();
  }
  // A granted operation with no branch above ends here; the grant alone decides.
  return std::nullopt;
}

}  // namespace kobu::config
