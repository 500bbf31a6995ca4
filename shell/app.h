// The desktop web-view shell as the application sees it: one builder collecting plug-ins,
// the start-up hook and the command handler; an application with windows, a menu, an
// event loop and its run events. The GTK implementation lives in shell/gtk/.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_call.h"
#include "shell/menu.h"
#include "shell/operations.h"
#include "shell/window_config.h"

namespace kobu::shell {

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  // The same request the window's close button makes: when the page listens for
  // "window.close-requested" it is told and decides; otherwise the window is destroyed.
  virtual void request_close() = 0;
  virtual void destroy() = 0;
  // The minimum applies to the web view's area (the menu bar comes on top of it).
  virtual bool set_min_size(Size size) = 0;
  // The platform objects (GtkWindow*, WebKitWebView*) for plug-ins that need them.
  virtual void* native_window() = 0;
  virtual void* native_web_view() = 0;
};

struct RunEvent {
  enum class Kind { Ready, ExitRequested };
  Kind kind = Kind::Ready;
  // ExitRequested only: the code asked for, none when the last window went away.
  std::optional<int> exit_code;
  std::function<void()> prevent_exit;
};

class App {
 public:
  virtual ~App() = default;
  virtual Window* window(const std::string& label) = 0;
  // The per-user application data directory, named after the identifier; none when it
  // cannot be resolved.
  virtual std::optional<std::filesystem::path> app_data_dir() const = 0;
  // Replaces the application menu; returns the error text when a part cannot be built.
  virtual std::optional<std::string> set_app_menu(const Menu& menu) = 0;
  // Asks to exit with a code (the run-event handler sees it); safe from any thread.
  virtual void exit(int code) = 0;
  // Exits with code 0 and starts the executable again with the same arguments.
  virtual void restart() = 0;
  // Delivers an event to the page's listeners, in order; safe from any thread.
  virtual void emit(const std::string& event, const std::string& payload_json) = 0;
};

// A document-start script a plug-in adds to the page. By default it runs in the top frame
// of the embedded origin only.
struct PageScript {
  std::string source;
  bool all_frames = false;
  bool any_origin = false;
};

class PluginContext {
 public:
  virtual ~PluginContext() = default;
  virtual App& app() = 0;
  virtual void add_page_script(PageScript script) = 0;
  // Called for each window right after it was created.
  virtual void on_window_created(std::function<void(Window&)> callback) = 0;
};

struct Plugin {
  std::string name;
  // Runs once when the application is built, in registration order, before any window
  // exists. Register operations (shell/operations.h) and page scripts here.
  std::function<void(PluginContext&)> init;
};

// What a request for an embedded file is answered with.
struct AssetResponse {
  bool found = false;
  std::string bytes;
  std::string media_type;
  std::string error;  // when not found
};
using AssetResolver = std::function<AssetResponse(std::string_view request_path)>;

struct ShellContext {
  std::string app_name;
  // The name the desktop shows for the application.
  std::string display_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  AssetResolver assets;
  std::shared_ptr<const PermissionAuthority> authority;
  // Development builds only: the page is loaded from this origin instead.
  std::optional<std::string> dev_server_url;
  // Default window icon: RGBA pixels.
  std::vector<unsigned char> icon_rgba;
  int icon_width = 0;
  int icon_height = 0;
};

using SetupHook = std::function<std::optional<std::string>(App&)>;
using CommandHandler = std::function<bool(base::CommandCall)>;
using RunEventHandler = std::function<void(App&, const RunEvent&)>;

class Runtime {
 public:
  virtual ~Runtime() = default;
  // Runs the event loop until an exit proceeds; returns the exit code.
  virtual int run(RunEventHandler handler) = 0;
};

class Builder {
 public:
  Builder(int argc, char** argv);
  Builder& plugin(Plugin plugin);
  Builder& setup(SetupHook hook);
  Builder& commands(CommandHandler handler);

  int argc() const { return argc_; }
  char** argv() const { return argv_; }
  const std::vector<Plugin>& plugins() const { return plugins_; }
  const SetupHook& setup_hook() const { return setup_; }
  const CommandHandler& command_handler() const { return commands_; }

 private:
  int argc_;
  char** argv_;
  std::vector<Plugin> plugins_;
  SetupHook setup_;
  CommandHandler commands_;
};

struct BuildResult {
  std::unique_ptr<Runtime> runtime;
  std::string error;
};

// Builds the application: its event loop, the plug-ins initialised in order, the bridge.
BuildResult build(Builder builder, ShellContext context);

}  // namespace kobu::shell
