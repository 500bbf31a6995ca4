// Process: exit with a code, restart.
#include <cstdint>

#include "shell/plugins/op_args.h"
#include "shell/plugins/plugins.h"

namespace kobu::plugins {

shell::Plugin process_plugin() {
  return {"process", [](shell::PluginContext& context) {
            shell::App* app = &context.app();
            shell::register_operation("process.exit", [app](const shell::OperationCall& call) {
              OpArgs args(call);
              std::optional<std::uint64_t> code;
              if (!args.get("code", code)) return;
              // An exit status holds eight bits on Linux: 256 would reach the parent as 0, which
              // reads as success. A missing code counts as 0, so `*code` below is reached only
              // when one was given.
              if (code.value_or(0) > 255) {
                call.responder->reject("exit code out of range: " + std::to_string(*code));
                return;
              }
              // Answered first, since the exit that follows may leave no chance to.
              call.responder->resolve("null");
              app->exit(static_cast<int>(code.value_or(0)));
            });
            shell::register_operation("process.restart", [app](const shell::OperationCall& call) {
              call.responder->resolve("null");
              app->restart();
            });
          }};
}

}  // namespace kobu::plugins
