/*
 * Holds one process-wide table of named handlers and the permission authority, both behind a
 * single mutex. A call copies its handler and the authority out of the table, asks the authority,
 * and runs the handler only once admitted. Refusals, unknown names and exceptions thrown by the
 * handler go back through the call's responder.
 */
#include "shell/operations.h"

#include <exception>
#include <map>
#include <mutex>
#include <utility>

namespace kobu::shell {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, OperationHandler> handlers;
  std::shared_ptr<const PermissionAuthority> authority;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void register_operation(const std::string& name, OperationHandler handler) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  // A second registration under the same name replaces the first.
  r.handlers[name] = std::move(handler);
}

void set_permission_authority(std::shared_ptr<const PermissionAuthority> authority) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.authority = std::move(authority);
}

void run_operation(const OperationCall& call, bool local_page) {
  std::shared_ptr<const PermissionAuthority> authority;
  OperationHandler handler;
  {
    // The lock ends with this block, before the handler runs: a handler that registered an
    // operation itself would otherwise deadlock on the non-recursive mutex.
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    authority = r.authority;
    auto it = r.handlers.find(call.name);
    if (it != r.handlers.end()) handler = it->second;
  }
  const std::string refused = "Command " + call.name + " not allowed by ACL";
  if (!authority) {
    call.responder->reject(refused);
    return;
  }
  if (auto why = authority->refuse(call.window_label, local_page, call.name, call.args_json)) {
    call.responder->reject(*why);
    return;
  }
  // Admitted by the grants but not built into this shell.
  if (!handler) {
    call.responder->reject("Command " + call.name + " not found");
    return;
  }
  try {
    handler(call);
  } catch (const std::exception& e) {
    call.responder->reject(e.what());
  }
}

}  // namespace kobu::shell
