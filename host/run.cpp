/*
 * Brings the application up and ends the process. run prepares the builder, has the start-up
 * context made on a separate thread, converts it into the shell's own context, builds the shell
 * and enters the event loop. The steps are strictly ordered, because each one needs the result of
 * the one before. Failures are written to stderr and, like the normal end, leave through
 * std::_Exit.
 */
#include "host/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "config/embedded_files.h"
#include "config/startup_context.h"
#include "host/dispatcher.h"
#include "host/handle_run_event.h"
#include "host/setup_app.h"
#include "http_engine/response_bodies.h"
#include "shell/app.h"
#include "shell/plugins/plugins.h"

namespace kobu::host {

namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

// std::_Exit runs no destructors or exit handlers and need not flush streams, so the message is
// flushed first.
[[noreturn]] void abnormal_end(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(101);
}

shell::ShellContext shell_context(const config::StartupContext& startup) {
  const config::AppConfig& config = *startup.config;
  shell::ShellContext context;
  context.app_name = config.product_name;
  context.display_name = config.display_name;
  context.version = config.version;
  context.identifier = config.identifier;
  context.windows = config.windows;
  const config::EmbeddedTable* assets = startup.assets;
  // Captures the table pointer by value, not the start-up context, so the callback depends on the
  // table's lifetime alone.
  context.assets = [assets](std::string_view path) {
    shell::AssetResponse response;
    // A response body the page was sent here for (streamed to it, not copied into a reply).
    if (path.substr(0, http_engine::kResponseBodyPath.size()) == http_engine::kResponseBodyPath) {
      // The prefix is tested before the embedded pages, and a missing body is reported as an error
      // without falling through to them.
      if (std::optional<std::string> body = http_engine::take_response_body(path)) {
        response.found = true;
        response.bytes = std::move(*body);
        response.media_type = "text/plain; charset=utf-8";
      } else {
        response.error = "no such response body";
      }
      return response;
    }
    config::PageLookup lookup = config::serve_local_page(*assets, path);
    if (lookup.file) {
      response.found = true;
      response.bytes = std::move(lookup.file->bytes);
      response.media_type = std::move(lookup.file->media_type);
    } else {
      response.error = std::move(lookup.error);
    }
    return response;
  };
  context.authority = startup.authority;
#ifdef KOBU_DEV_SERVER
  // The address is passed on in development server builds alone, though inner checks it in all
  // builds.
  context.dev_server_url = startup.dev_server_url;
#endif
  context.icon_rgba = startup.icon_rgba;
  context.icon_width = startup.icon_width;
  context.icon_height = startup.icon_height;
  return context;
}

}  // namespace

bool run_on_context_thread(const std::function<void()>& work) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_attr_setstacksize(&attr, kContextStack);
  pthread_t thread;
  // The job lives on the heap and belongs to the new thread once it starts; if creation fails,
  // nobody else will free it and it is deleted below.
  auto* job = new std::function<void()>(work);
  int rc = pthread_create(
      &thread, &attr,
      [](void* arg) -> void* {
        std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(arg));
        // Linux limits a thread name to 15 characters, which this one fills exactly; a longer name
        // would be rejected.
        pthread_setname_np(pthread_self(), "startup-context");
        (*owned)();
        return nullptr;
      },
      job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete job;
    return false;
  }
  // Waiting here lets the work refer to the caller's locals, and lets the caller read the results
  // afterwards without a lock.
  pthread_join(thread, nullptr);
  return true;
}

void run(int argc, char** argv) {
  shell::Builder builder(argc, argv);
  // Plug-ins, in this order: system shell, dialogs, file system, opener (link clicks on),
  // process, self-updater, shortcut suppression (0x1EC).
  plugins::register_plugins(builder, config::app_config());
  builder.setup(setup_app);
  builder.commands([](base::CommandCall call) { return dispatch_command(call); });

  std::optional<config::StartupContext> startup;
  std::string failure;
  bool built = run_on_context_thread([&] {
    // An exception leaving a thread's function would terminate the process, so the text is carried
    // out in failure instead.
    try {
      startup = config::inner(config::embedded_front_end(), plugins::permission_authority());
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  // No thread and no context are separate failures: here the work never ran, below it ran and
  // threw.
  if (!built) abnormal_end("unable to create thread with 8MiB stack");
  if (!startup) {
    std::fprintf(stderr, "error while creating the start-up context: %s\n", failure.c_str());
    std::fflush(stderr);
    std::_Exit(101);
  }

  shell::BuildResult built_app = shell::build(std::move(builder), shell_context(*startup));
  if (!built_app.runtime) {
    abnormal_end("error while running the kobu application: " + built_app.error);
  }
  int code = built_app.runtime->run(handle_run_event);
  // Flushes all output streams, since std::_Exit will not. Tasks still running on detached workers
  // are not waited for.
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace kobu::host
