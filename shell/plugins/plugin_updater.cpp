// Self-updater: check the configured feed, download with "Started" / "Progress" /
// "Finished" events, verify the signature, install in place of the executable. Network
// work runs on threads of its own; answers and events find their way to the page.
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "shell/plugins/op_args.h"
#include "shell/plugins/plugins.h"
#include "shell/plugins/updater.h"

namespace kobu::plugins {

namespace {

struct UpdaterState {
  UpdaterConfig config;
  std::string version;
  // Read once at start: after an install the running image's link names a deleted file.
  std::filesystem::path executable;
  std::mutex mutex;
  std::optional<PendingUpdate> pending;  // from the last check that found one
  std::optional<std::string> downloaded; // verified package waiting for install
};

nlohmann::json describe(const PendingUpdate& update) {
  nlohmann::json out;
  out["version"] = update.version;
  out["currentVersion"] = update.current_version;
  out["body"] = update.notes ? nlohmann::json(*update.notes) : nlohmann::json(nullptr);
  out["date"] = update.date ? nlohmann::json(*update.date) : nlohmann::json(nullptr);
  out["rawJson"] = nlohmann::json::parse(update.raw_json, nullptr, false);
  return out;
}

void check(const std::shared_ptr<UpdaterState>& state, const shell::OperationCall& call) {
  std::thread([state, responder = call.responder] {
    CheckOutcome outcome = check_for_update(state->config, state->version, platform_target());
    if (!outcome.ok) {
      responder->reject(outcome.error);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->pending = outcome.update;
      state->downloaded.reset();
    }
    responder->resolve(outcome.update ? to_json_text(describe(*outcome.update)) : "null");
  }).detach();
}

// Download (and, when asked, install) the pending update.
void download(const std::shared_ptr<UpdaterState>& state, const shell::OperationCall& call,
              bool install) {
  OpArgs args(call);
  std::optional<std::string> on_event;
  if (!args.get("onEvent", on_event)) return;
  std::shared_ptr<base::ChannelSink> channel;
  if (on_event) {
    channel = call.open_channel ? call.open_channel(*on_event) : nullptr;
    if (!channel) {
      call.responder->reject("invalid args `onEvent` for command `" + call.name +
                             "`: unknown channel");
      return;
    }
  }
  std::optional<PendingUpdate> pending;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    pending = state->pending;
  }
  if (!pending) {
    call.responder->reject("No pending update: check for an update first");
    return;
  }
  std::thread([state, channel, install, update = *pending, responder = call.responder] {
    auto send = [&](nlohmann::json message) {
      if (channel) channel->send(to_json_text(message));
    };
    DownloadEvents events;
    events.started = [&](std::optional<std::uint64_t> length) {
      send({{"event", "Started"},
            {"data", {{"contentLength", length ? nlohmann::json(*length) : nlohmann::json()}}}});
    };
    events.progress = [&](std::size_t n) {
      send({{"event", "Progress"}, {"data", {{"chunkLength", n}}}});
    };
    events.finished = [&] { send({{"event", "Finished"}}); };
    DownloadOutcome outcome = download_update(update, state->config.pubkey, events);
    if (!outcome.ok) {
      responder->reject(outcome.error);
      return;
    }
    if (!install) {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->downloaded = std::move(outcome.package);
      responder->resolve("null");
      return;
    }
    if (auto error = install_update(outcome.package, state->executable)) {
      responder->reject(*error);
      return;
    }
    responder->resolve("null");
  }).detach();
}

void install(const std::shared_ptr<UpdaterState>& state, const shell::OperationCall& call) {
  std::optional<std::string> package;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    package = std::move(state->downloaded);
    state->downloaded.reset();
  }
  if (!package) {
    call.responder->reject("No downloaded update to install: download it first");
    return;
  }
  std::thread([state, package = std::move(*package), responder = call.responder] {
    if (auto error = install_update(package, state->executable)) {
      responder->reject(*error);
    } else {
      responder->resolve("null");
    }
  }).detach();
}

}  // namespace

shell::Plugin updater_plugin(const config::AppConfig& config) {
  auto state = std::make_shared<UpdaterState>();
  state->config.endpoints = config.updater.endpoints;
  state->config.pubkey = config.updater.pubkey;
  state->config.install_mode = config.updater.windows_install_mode;
  state->version = config.version;
  state->executable = current_executable();
  return {"updater", [state](shell::PluginContext&) {
            shell::register_operation("updater.check", [state](const shell::OperationCall& call) {
              check(state, call);
            });
            shell::register_operation("updater.download_and_install",
                                      [state](const shell::OperationCall& call) {
                                        download(state, call, true);
                                      });
            shell::register_operation("updater.download", [state](const shell::OperationCall& call) {
              download(state, call, false);
            });
            shell::register_operation("updater.install", [state](const shell::OperationCall& call) {
              install(state, call);
            });
          }};
}

}  // namespace kobu::plugins
