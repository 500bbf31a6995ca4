// File system: a whole text file read or written. The grants have already checked the
// path against the read or write scope; the file is opened at the place that check saw,
// so a link swapped in meanwhile cannot redirect it.
#include "config/permissions.h"
#include "shell/plugins/op_args.h"
#include "shell/plugins/plugins.h"
#include "shell/plugins/text_file.h"

namespace kobu::plugins {

namespace {

// The path resolved again and judged once more: between the grants' check and this call
// the file system may have changed.
std::optional<std::string> resolved_in_scope(const shell::OperationCall& call,
                                             config::PathRight right, const std::string& path) {
  std::string resolved = config::resolve_for_scope(path);
  if (resolved.empty() || !permission_authority()->scopes()->admits(right, resolved)) {
    call.responder->reject(config::forbidden_path(path));
    return std::nullopt;
  }
  return resolved;
}

void read_text_file(const shell::OperationCall& call) {
  OpArgs args(call);
  std::string path;
  if (!args.get("path", path)) return;
  auto resolved = resolved_in_scope(call, config::PathRight::read, path);
  if (!resolved) return;
  TextRead read = read_text_at(*resolved, path);
  if (!read.text) {
    call.responder->reject(read.error);
    return;
  }
  call.responder->resolve(to_json_text(*read.text));
}

void write_text_file(const shell::OperationCall& call) {
  OpArgs args(call);
  std::string path, contents;
  if (!args.get("path", path) || !args.get("contents", contents)) return;
  auto resolved = resolved_in_scope(call, config::PathRight::write, path);
  if (!resolved) return;
  if (auto error = write_text_at(*resolved, path, contents)) {
    call.responder->reject(*error);
    return;
  }
  call.responder->resolve("null");
}

}  // namespace

shell::Plugin fs_plugin() {
  return {"fs", [](shell::PluginContext&) {
            shell::register_operation("fs.read_text_file", read_text_file);
            shell::register_operation("fs.write_text_file", write_text_file);
          }};
}

}  // namespace kobu::plugins
