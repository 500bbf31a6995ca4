// Self-updater: check the configured feed, download with "Started" / "Progress" /
// "Finished" events, verify the signature, install in place of the executable. Network
// work runs on threads of its own; answers and events find their way to the page.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "shell/plugins/op_args.h"
#include "shell/plugins/plugins.h"
#include "shell/plugins/updater.h"
#include "src/request_log/credential_scrub.h"

namespace kobu::plugins {

namespace {

struct UpdaterState {
  UpdaterConfig config;
  std::string version;
  // Read once at start: after an install the running image's link names a deleted file.
  std::filesystem::path executable;
  std::mutex mutex;
  std::optional<PendingUpdate> pending;  // from the last check that found one
  std::filesystem::path downloaded;      // verified package waiting for install, if any

  // Main thread or a worker, under `mutex`.
  void replace_downloaded(std::filesystem::path package) {
    discard_package(downloaded);
    downloaded = std::move(package);
  }
};

// Failure texts quote the feed's addresses: no user name or password leaves in them.
void refuse(const std::shared_ptr<base::Responder>& responder, const std::string& error) {
  responder->reject(request_log::scrub_url_credentials(error));
}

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
      refuse(responder, outcome.error);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->pending = outcome.update;
      state->replace_downloaded({});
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
    DownloadOutcome outcome = download_update(update, state->config, events, state->executable);
    if (!outcome.ok) {
      refuse(responder, outcome.error);
      return;
    }
    if (!install) {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->replace_downloaded(std::move(outcome.package));
      responder->resolve("null");
      return;
    }
    if (auto error = install_update(outcome.package, state->executable)) {
      refuse(responder, *error);
      return;
    }
    responder->resolve("null");
  }).detach();
}

void install(const std::shared_ptr<UpdaterState>& state, const shell::OperationCall& call) {
  std::filesystem::path package;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    package = std::exchange(state->downloaded, {});
  }
  if (package.empty()) {
    call.responder->reject("No downloaded update to install: download it first");
    return;
  }
  std::thread([state, package = std::move(package), responder = call.responder] {
    if (auto error = install_update(package, state->executable)) {
      refuse(responder, *error);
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
  state->config.max_package_bytes = KOBU_UPDATER_MAX_PACKAGE_BYTES;
#ifdef KOBU_TEST_BUILD
  state->config.allow_loopback_http = true;  // the desktop tests' feeds are local
  // The desktop tests make their signing key when they run and serve the feed from a
  // port of their own, so a test build takes both from the environment when given.
  if (const char* endpoint = std::getenv("KOBU_TEST_UPDATER_ENDPOINT"); endpoint && *endpoint) {
    state->config.endpoints = {endpoint};
  }
  if (const char* pubkey = std::getenv("KOBU_TEST_UPDATER_PUBKEY"); pubkey && *pubkey) {
    state->config.pubkey = pubkey;
  }
#endif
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
