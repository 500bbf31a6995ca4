/*
 * Routes a bridge call by its name to one of the application's commands and answers it through the
 * call's responder. Names outside the table are handed back unanswered. Quick commands are
 * decoded, run and answered on the calling thread, while sending a request and downloading a
 * release are decoded there and then finished in a spawned task. Argument errors travel as a
 * Refusal holding the complete rejection text. The files, the lock and the operations come in
 * through CommandContext, so the routing does not depend on the process-wide ones.
 */
#include "host/dispatcher.h"

#include <array>
#include <memory>
#include <utility>

#include "base/data_paths.h"
#include "host/task_runtime.h"
#include "src/request_log/log_commands.h"
#include "src/typed_json/typed_json.h"

namespace kobu::http_engine {

// Placed in the payload's own namespace, where argument-dependent lookup from the typed_json
// templates can find it. The quoted names are the keys expected in the page's JSON, so renaming
// one changes the bridge format.
void decode(const typed_json::Value& v, MultipartPartPayload& out) {
  typed_json::Record r(v, "MultipartPartPayload");
  r.field("kind", out.kind)
      .field("fieldName", out.field_name)
      .field("value", out.value)
      .field("filePath", out.file_path)
      .field("fileName", out.file_name);
  r.finish();
}

}  // namespace kobu::http_engine

namespace kobu::host {
namespace {

using typed_json::Value;

// A new command needs an entry here, a larger array size, a case in the dispatching code and, if
// its name is shorter or longer than the present ones, new length bounds in match_command.
constexpr std::array<std::pair<std::string_view, Command>, 11> kCommands = {{
    {"send_http_request", Command::send_http_request},
    {"cancel_http_request", Command::cancel_http_request},
    {"download_release", Command::download_release},
    {"get_request_logs", Command::get_request_logs},
    {"clear_request_logs_cmd", Command::clear_request_logs_cmd},
    {"set_request_log_user_cmd", Command::set_request_log_user_cmd},
    {"load_response_display_store_cmd", Command::load_response_display_store_cmd},
    {"get_response_display_cmd", Command::get_response_display_cmd},
    {"set_response_display_cmd", Command::set_response_display_cmd},
    {"touch_response_display_cmd", Command::touch_response_display_cmd},
    {"clear_response_display_cmd", Command::clear_response_display_cmd},
}};

// A refused argument: the whole rejection text.
struct Refusal {
  std::string text;
};

// Reads the arguments of one call by key, in the order the caller asks for them.
class Args {
 public:
  // Keeps a reference to the call, so an Args must not outlive it. A call without argument text is
  // marked as a bytes payload and is refused when a key is first looked up, not here; commands
  // that read no key therefore accept it.
  Args(const base::CommandCall& call) : call_(call) {
    if (!call.args_json) {
      bytes_ = true;
      return;
    }
    try {
      // The page's argument object is a plain JSON value: a repeated key keeps its last value.
      root_ = typed_json::parse(*call.args_json, typed_json::Duplicates::last_wins);
    } catch (const typed_json::Error& e) {
      throw Refusal{"invalid args for command `" + call.name + "`: " + e.what()};
    }
  }

  // An absent key and an unreadable value are refused with different texts. A missing "key" yields
  // "invalid args `key` for command `get_response_display_cmd`: command get_response_display_cmd
  // missing required key key".
  template <class T>
  T required(const std::string& key) {
    const Value* v = lookup(key);
    if (v == nullptr) throw missing(key);
    return read<T>(key, *v);
  }

  template <class T>
  std::optional<T> optional(const std::string& key) {
    const Value* v = lookup(key);
    if (v == nullptr) return std::nullopt;
    // An absent key has already returned none; a value that is present, null included, is left to
    // the typed reader to judge.
    return read<std::optional<T>>(key, *v);
  }

  // The same as required<std::string> and optional<std::string>, moving the text out of
  // the parsed arguments (a request body can be large) instead of copying it.
  std::string take_text(const std::string& key) {
    Value* v = lookup_mutable(key);
    if (v == nullptr) throw missing(key);
    // Anything but a string goes through the ordinary reader, so it is handled just as
    // required<std::string> would handle it.
    if (v->kind != Value::Kind::string) return read<std::string>(key, *v);
    // The key stays in the parsed arguments but its text has been moved away, so a key must be
    // taken once and not read again afterwards.
    return std::move(v->string);
  }
  std::optional<std::string> take_optional_text(const std::string& key) {
    Value* v = lookup_mutable(key);
    if (v == nullptr) return std::nullopt;
    if (v->kind != Value::Kind::string) return read<std::optional<std::string>>(key, *v);
    return std::move(v->string);
  }

  // Resolves the reference through the call itself, so this has to happen while the call is at
  // hand. A wrong type, a call without open_channel and an unknown reference all become a Refusal
  // under the same key prefix.
  std::shared_ptr<base::ChannelSink> channel(const std::string& key) {
    const Value* v = lookup(key);
    if (v == nullptr) throw missing(key);
    try {
      if (v->kind != Value::Kind::string) typed_json::fail_type(*v, "a channel reference");
      std::shared_ptr<base::ChannelSink> sink = call_.open_channel ? call_.open_channel(v->string) : nullptr;
      if (!sink) throw typed_json::Error("invalid value: " + typed_json::describe(*v) + ", expected a channel reference");
      return sink;
    } catch (const typed_json::Error& e) {
      throw Refusal{prefix(key) + e.what()};
    }
  }

 private:
  std::string prefix(const std::string& key) const {
    return "invalid args `" + key + "` for command `" + call_.name + "`: ";
  }
  Refusal missing(const std::string& key) const {
    return Refusal{prefix(key) + "command " + call_.name + " missing required key " + key};
  }

  // Returns null for an absent key and leaves it to the caller whether that is an error. The
  // pointer refers into root_ and lives no longer than this object.
  const Value* lookup(const std::string& key) const {
    if (bytes_) {
      throw Refusal{prefix(key) + "command " + call_.name + " expected a value for key " + key +
                    " but the IPC call used a bytes payload"};
    }
    return root_.find(key);
  }

  // Casting const away is valid because root_ is a non-const member and this method is not const.
  Value* lookup_mutable(const std::string& key) { return const_cast<Value*>(lookup(key)); }

  // Adds the key and command name to the reader's message, which knows neither.
  template <class T>
  T read(const std::string& key, const Value& v) const {
    try {
      return typed_json::read<T>(v);
    } catch (const typed_json::Error& e) {
      throw Refusal{prefix(key) + e.what()};
    }
  }

  const base::CommandCall& call_;
  bool bytes_ = false;
  Value root_;
};

// A call without a responder has still been carried out; just its outcome is dropped.
void answer(const std::shared_ptr<base::Responder>& responder, CommandOutcome outcome) {
  if (!responder) return;
  if (outcome.ok) {
    responder->resolve(std::move(outcome.text));
  } else {
    responder->reject(std::move(outcome.text));
  }
}

// Keys are read in this order, so with several bad arguments the first one listed here decides the
// rejection text. Each text is taken once, as take_text requires.
http_engine::SendHttpRequestArgs decode_send(Args& a) {
  http_engine::SendHttpRequestArgs s;
  s.request_id = a.take_text("requestId");
  s.method = a.take_text("method");
  s.url = a.take_text("url");
  s.headers = a.required<std::map<std::string, std::string>>("headers");
  s.body = a.take_optional_text("body");
  s.multipart_parts = a.optional<std::vector<http_engine::MultipartPartPayload>>("multipartParts");
  s.use_system_proxy = a.required<bool>("useSystemProxy");
  s.custom_proxy_url = a.take_optional_text("customProxyUrl");
  s.custom_proxy_username = a.take_optional_text("customProxyUsername");
  s.custom_proxy_password = a.take_optional_text("customProxyPassword");
  s.log_request = a.required<bool>("logRequest");
  s.body_by_url = a.optional<bool>("bodyByUrl").value_or(false);
  return s;
}

// Decodes on the main thread (so a send's id is registered before anything else can
// run), then answers from a task, decoding failures included.
void start_task(const base::CommandCall& call, Command command, const CommandContext& ctx) {
  // The task holds its own share of the responder, since the call is a reference that may be gone
  // by the time the task runs.
  auto responder = call.responder;
  std::function<CommandOutcome()> work;
  try {
    Args args(call);
    if (command == Command::send_http_request) {
      // Decoding is complete before the id is registered, so a refused send leaves no registration
      // behind. Sharing the arguments also spares copying a large body whenever the std::function
      // is copied.
      auto send_args = std::make_shared<http_engine::SendHttpRequestArgs>(decode_send(args));
      // std::function needs a copyable callable, so the registration is held by a shared pointer
      // and not captured directly. Without a register_send hook a default-constructed one is used.
      auto registration = std::make_shared<http_engine::ArrivalRegistration>(
          ctx.register_send ? ctx.register_send(send_args->request_id) : http_engine::ArrivalRegistration());
      work = [send = ctx.send, send_args, registration] {
        // The registration is moved out here, so this work may run once only.
        return send(*send_args, std::move(*registration));
      };
    } else {
      updates::DownloadReleaseArgs d;
      d.url = args.required<std::string>("url");
      d.dest_path = args.required<std::string>("destPath");
      d.on_progress = args.channel("onProgress");
      work = [download = ctx.download, d = std::move(d)] { return download(d); };
    }
  } catch (const Refusal& r) {
    // The refusal becomes ordinary work, so the page gets it from a task, just like a result.
    work = [text = r.text] { return CommandOutcome::error(text); };
  }
  auto run = [responder, work = std::move(work)] {
    CommandOutcome outcome;
    // Whatever the work throws is turned into an error outcome, so the responder is still
    // answered. This includes the std::bad_function_call of an empty send or download function.
    try {
      outcome = work();
    } catch (const std::exception& e) {
      outcome = CommandOutcome::error(e.what());
    } catch (...) {
      outcome = CommandOutcome::error("command failed");
    }
    answer(responder, std::move(outcome));
  };
  if (ctx.spawn) {
    ctx.spawn(std::move(run));
  } else {
    spawn_task(std::move(run));
  }
}

// Refusals and other exceptions are left to dispatch_command, which turns them into the rejection.
CommandOutcome run_inline(const base::CommandCall& call, Command command, const CommandContext& ctx) {
  namespace rd = response_display;
  namespace rl = request_log;
  // Contexts that bring no lock share the process-wide one with all other such calls.
  rd::StoreLock& lock = ctx.store_lock ? *ctx.store_lock : rd::store_lock();
  switch (command) {
    case Command::cancel_http_request: {
      Args a(call);
      const auto id = a.required<std::string>("requestId");
      return ctx.cancel ? ctx.cancel(id) : CommandOutcome::null();
    }
    case Command::get_request_logs: {
      Args a(call);
      return rl::get_request_logs(ctx.log_path, a.optional<std::uint64_t>("limit"));
    }
    case Command::clear_request_logs_cmd:
      if (call.args_json) (void)Args(call);  // an unreadable argument text is still refused
      return rl::clear_request_logs(ctx.log_path);
    case Command::set_request_log_user_cmd: {
      Args a(call);
      auto user_id = a.optional<std::string>("userId");
      auto user_label = a.optional<std::string>("userLabel");
      return rl::set_request_log_user(std::move(user_id), std::move(user_label));
    }
    case Command::load_response_display_store_cmd:
      if (call.args_json) (void)Args(call);
      return rd::load_response_display_store(ctx.store_path, lock);
    case Command::get_response_display_cmd: {
      Args a(call);
      return rd::get_response_display(ctx.store_path, lock, a.required<std::string>("key"));
    }
    case Command::set_response_display_cmd: {
      Args a(call);
      auto key = a.required<std::string>("key");
      // Key and entry are both decoded before the store is called, so a bad entry leaves it
      // untouched.
      auto entry = a.required<rd::ResponseDisplayEntry>("entry");
      return rd::set_response_display(ctx.store_path, lock, key, std::move(entry));
    }
    case Command::touch_response_display_cmd: {
      Args a(call);
      return rd::touch_response_display(ctx.store_path, lock, a.required<std::string>("key"));
    }
    case Command::clear_response_display_cmd: {
      Args a(call);
      return rd::clear_response_display(ctx.store_path, lock, a.required<std::string>("key"));
    }
    // Both are sent to start_task before this function is reached; the cases keep the switch
    // complete over the enum.
    case Command::send_http_request:
    case Command::download_release:
      break;
  }
  return CommandOutcome::error("Command " + call.name + " not found");
}

}  // namespace

std::optional<Command> match_command(std::string_view name) {
  // The eleven names are 16 to 31 bytes long; nothing else is compared.
  if (name.size() < 16 || name.size() > 31) return std::nullopt;
  for (const auto& [known, command] : kCommands) {
    if (known == name) return command;
  }
  return std::nullopt;
}

CommandContext process_context() {
  CommandContext ctx;
  ctx.log_path = base::log_path();
  ctx.store_path = base::store_path();
  // Every context made here points at the same lock, although a fresh context is built for each
  // call.
  ctx.store_lock = &response_display::store_lock();
  ctx.register_send = [](const std::string& id) { return http_engine::register_send_on_arrival(id); };
  ctx.send = [](const http_engine::SendHttpRequestArgs& args, http_engine::ArrivalRegistration reg) {
    return http_engine::send_http_request(args, std::move(reg));
  };
  ctx.cancel = [](const std::string& id) { return http_engine::cancel_http_request(id); };
  ctx.download = [](const updates::DownloadReleaseArgs& args) { return updates::download_release(args); };
  ctx.spawn = [](std::function<void()> task) { spawn_task(std::move(task)); };
  return ctx;
}

bool dispatch_command(const base::CommandCall& call) { return dispatch_command(call, process_context()); }

bool dispatch_command(const base::CommandCall& call, const CommandContext& ctx) {
  const auto command = match_command(call.name);
  // Returning before anything is answered matters: the shell refuses the call itself, and a reply
  // here would be a second one.
  if (!command) return false;
  if (*command == Command::send_http_request || *command == Command::download_release) {
    start_task(call, *command, ctx);
    return true;
  }
  CommandOutcome outcome;
  try {
    outcome = run_inline(call, *command, ctx);
  } catch (const Refusal& r) {
    // Refusal does not derive from std::exception, so it needs a handler of its own.
    outcome = CommandOutcome::error(r.text);
  } catch (const std::exception& e) {
    outcome = CommandOutcome::error(e.what());
  }
  answer(call.responder, std::move(outcome));
  return true;
}

}  // namespace kobu::host
