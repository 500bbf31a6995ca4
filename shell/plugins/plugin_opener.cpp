// Opener and system shell: addresses and paths to the system handler, files shown in the
// file manager, and the page scripts that send clicked links there. The grants have
// already applied the URL scope, the open scope and the shell's address rule; revealing
// is held to the open scope here, and addresses with line breaks, NUL or a mail draft's
// attachment are refused here.
#include <thread>

#include "config/permissions.h"
#include "shell/plugins/address_rules.h"
#include "shell/plugins/op_args.h"
#include "shell/plugins/page_scripts.h"
#include "shell/plugins/plugins.h"
#include "shell/plugins/system_open.h"

namespace kobu::plugins {

namespace {

// `address_refusal`, when given, is answered for an address the handler could misread or
// that would attach a local file to a mail draft; paths have no such rule.
void open_argument(const shell::OperationCall& call, const char* key,
                   std::string (*address_refusal)(const std::string&) = nullptr) {
  OpArgs args(call);
  std::string target;
  std::optional<std::string> with;
  if (!args.get(key, target) || !args.get("with", with)) return;
  if (address_refusal && !address_safe_to_open(target)) {
    call.responder->reject(address_refusal(target));
    return;
  }
  if (auto error = open_with_system(target)) {
    call.responder->reject(*error);
    return;
  }
  call.responder->resolve("null");
}

void reveal(const shell::OperationCall& call) {
  OpArgs args(call);
  std::optional<std::vector<std::string>> paths;
  std::optional<std::string> path;
  if (!args.get("paths", paths) || !args.get("path", path)) return;
  std::vector<std::string> all = paths.value_or(std::vector<std::string>{});
  if (path) all.push_back(*path);
  // Judged before anything looks at the path: whether it exists is not told either.
  std::shared_ptr<config::PathScopes> scopes = permission_authority()->scopes();
  auto in_scope = [scopes](const std::string& p) { return scopes && scopes->admits(config::PathRight::open, p); };
  for (const std::string& p : all) {
    if (!in_scope(p)) {
      call.responder->reject(config::open_path_refusal(p));
      return;
    }
  }
  // The file manager may take a moment to answer on the bus.
  std::thread([all, in_scope, responder = call.responder] {
    if (auto error = reveal_in_file_manager(all, in_scope)) {
      responder->reject(*error);
    } else {
      responder->resolve("null");
    }
  }).detach();
}

}  // namespace

shell::Plugin system_shell_plugin() {
  return {"shell", [](shell::PluginContext& context) {
            shell::register_operation("shell.open", [](const shell::OperationCall& call) {
              open_argument(call, "path", [](const std::string&) { return config::shell_open_refusal(); });
            });
            context.add_page_script({shell_link_script(), false, false});
          }};
}

shell::Plugin opener_plugin() {
  return {"opener", [](shell::PluginContext& context) {
            shell::register_operation("opener.open_url", [](const shell::OperationCall& call) {
              open_argument(call, "url", config::open_url_refusal);
            });
            shell::register_operation("opener.open_path", [](const shell::OperationCall& call) {
              open_argument(call, "path");
            });
            shell::register_operation("opener.reveal_item_in_dir", reveal);
            context.add_page_script({opener_link_script(), false, false});
          }};
}

}  // namespace kobu::plugins
