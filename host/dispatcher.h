// The application's eleven commands: name matching, argument decoding and where each
// runs. The shell calls dispatch_command on its main thread for every bridge call that
// is not one of its own operations; a call it returns false for is the shell's to
// refuse with "Command <name> not found".
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/command_call.h"
#include "http_engine/send_args.h"
#include "src/response_display/display_commands.h"
#include "updates/download_release.h"

namespace kobu::host {

enum class Command {
  send_http_request,
  cancel_http_request,
  download_release,
  get_request_logs,
  clear_request_logs_cmd,
  set_request_log_user_cmd,
  load_response_display_store_cmd,
  get_response_display_cmd,
  set_response_display_cmd,
  touch_response_display_cmd,
  clear_response_display_cmd,
};

// Exact, case-sensitive match of a whole name; none for anything else.
std::optional<Command> match_command(std::string_view name);

// What the commands reach: the data files, the store lock, the engine's operations and
// the task runtime. process_context() gives the process-wide ones.
struct CommandContext {
  const std::filesystem::path* log_path = nullptr;
  const std::filesystem::path* store_path = nullptr;
  response_display::StoreLock* store_lock = nullptr;
  std::function<http_engine::ArrivalRegistration(const std::string& request_id)> register_send;
  std::function<CommandOutcome(const http_engine::SendHttpRequestArgs&, http_engine::ArrivalRegistration)> send;
  std::function<CommandOutcome(const std::string& request_id)> cancel;
  std::function<CommandOutcome(const updates::DownloadReleaseArgs&)> download;
  std::function<void(std::function<void()>)> spawn;
};

CommandContext process_context();

// Handles the call when its name is one of the eleven commands: the nine short ones
// answer before this returns; send_http_request and download_release are decoded here,
// on the calling thread (a send's request id is registered for cancellation at once and
// a channel reference is resolved through call.open_channel), and answered later from a
// task, decoding failures included. Returns false, answering nothing, for any other name.
// An argument text that is no JSON at all is refused with
// "invalid args for command `<name>`: " and the reader's message.
bool dispatch_command(const base::CommandCall& call);
bool dispatch_command(const base::CommandCall& call, const CommandContext& context);

}  // namespace kobu::host
