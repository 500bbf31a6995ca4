// Shell operations ("plugin.operation") that the page may call, and the permission
// check that stands before every one of them. The application's own commands
// (host/dispatcher.h) are not subject to it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/command_call.h"

namespace kobu::shell {

struct OperationCall {
  std::string name;       // e.g. "fs.read_text_file"
  std::string args_json;  // the argument object
  std::string window_label;  // "main"
  std::shared_ptr<base::Responder> responder;
  std::function<std::shared_ptr<base::ChannelSink>(const std::string& reference)> open_channel;
};

// Runs on the main thread; may answer later from any thread through the responder.
using OperationHandler = std::function<void(const OperationCall&)>;

// Decides before an operation runs. Returns the refusal text, or nullopt to admit it.
// `local_page` is true only for pages served from the embedded files.
class PermissionAuthority {
 public:
  virtual ~PermissionAuthority() = default;
  virtual std::optional<std::string> refuse(const std::string& window_label, bool local_page,
                                            const std::string& operation,
                                            const std::string& args_json) const = 0;
};

// Registry filled at start-up, before the window is created.
void register_operation(const std::string& name, OperationHandler handler);
// Without an authority every operation is refused.
void set_permission_authority(std::shared_ptr<const PermissionAuthority> authority);

// Called by the shell for each operation call from the page: checks, then runs.
void run_operation(const OperationCall& call, bool local_page);

}  // namespace kobu::shell
