/*
 * Brings up GTK, builds the application object and runs its main loop from first window to exit or
 * restart. build() opens the display, constructs the shell and initialises plugins; run() then
 * posts on_ready(), which creates and loads the windows, calls the setup hook and reports Ready to
 * the handler. Page scripts and window callbacks have to be registered before on_ready() to reach
 * those windows. exit(), restart() and emit() post their work to the main loop, where the window
 * list and the quit flags are used. request_exit() lets the handler refuse an exit; quit_now()
 * does not ask.
 */
#include "shell/gtk/gtk_shell.h"

#include <glib-unix.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "shell/acceleration.h"
#include "shell/bridge.h"
#include "shell/data_dir.h"
#include "shell/gtk/appearance.h"
#include "shell/gtk/main_thread.h"
#include "shell/plugins/op_args.h"
#include "src/typed_json/to_nlohmann.h"
#include "src/typed_json/typed_json.h"

namespace kobu::shell {

namespace gtk {

namespace {

// Answers a request for the embedded scheme from the assets callback. Each path finishes the
// request exactly once, with an error or with a response, and then drops the references made here.
void serve_embedded(WebKitURISchemeRequest* request, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  // "kobu://app" itself has an empty path: it is the page too.
  if (!is_app_origin(uri, std::nullopt) || !shell->context().assets) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no such page: %s", uri.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  AssetResponse asset = shell->context().assets(path ? path : "");
  if (!asset.found) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, asset.error.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // Taken before the move below, which leaves asset.bytes without its content.
  const gsize size = asset.bytes.size();
  auto* owned = new std::string(std::move(asset.bytes));
  // The bytes are handed over without a copy: the GBytes points into the heap string and deletes
  // it when its last reference goes. The stream keeps its own reference, so the unrefs at the end
  // do not free data WebKit is still reading.
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
      owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_content_type(response, asset.media_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

#ifdef KOBU_TEST_BUILD
// Gives the automation session the view of the window labelled "main", or null when no such window
// exists.
WebKitWebView* automation_web_view(WebKitAutomationSession*, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  Window* main = shell->window("main");
  return main ? static_cast<WebKitWebView*>(main->native_web_view()) : nullptr;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, shell->context().app_name.c_str());
  webkit_application_info_set_version(info, 1, 0, 7);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(automation_web_view), self);
}
#endif

}  // namespace

// Needs an initialised GTK, so build() calls it only after gtk_init_check() succeeded. It creates
// no windows; the web context, scheme handler and operations are set up here so that they exist
// before on_ready() builds the first view.
GtkShell::GtkShell(Builder builder, ShellContext context, bool automation)
    : builder_(std::move(builder)),
      context_(std::move(context)),
      automation_(automation),
      nonce_(make_nonce()) {
  // Read before anything can replace the file: once an update was installed over it,
  // the running image's link names the deleted old file.
  std::error_code ec;
  // On failure the path stays empty and run() restarts through /proc/self/exe instead.
  executable_ = std::filesystem::read_symlink("/proc/self/exe", ec);
  AccelerationInputs acceleration = acceleration_inputs();
  acceleration.automation = automation_;
  acceleration_ = choose_acceleration(acceleration) == Acceleration::Always
                      ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                      : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
  about_logo_ = install_window_icons(context_);
  web_context_ = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(web_context_, std::string(kEmbeddedScheme).c_str(),
                                         serve_embedded, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
  // Module scripts with crossorigin, workers and crypto.randomUUID need a secure,
  // CORS-enabled origin.
  webkit_security_manager_register_uri_scheme_as_secure(security,
                                                        std::string(kEmbeddedScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(
      security, std::string(kEmbeddedScheme).c_str());
#ifdef KOBU_TEST_BUILD
  if (automation_) {
    webkit_web_context_set_automation_allowed(web_context_, TRUE);
    g_signal_connect(web_context_, "automation-started", G_CALLBACK(on_automation_started), this);
  }
#endif
  set_permission_authority(context_.authority);
  register_event_operations();
}

// The windows go before the web context their views were created with. The context and the logo
// are references this object owns.
GtkShell::~GtkShell() {
  windows_.clear();
  if (web_context_) g_object_unref(web_context_);
  if (about_logo_) g_object_unref(about_logo_);
}

// Called by build() after construction, so a plugin gets a complete shell but no window yet. An
// exception from a plugin leaves this loop at once and becomes the build error.
void GtkShell::init_plugins() {
  for (const Plugin& plugin : builder_.plugins()) {
    if (plugin.init) plugin.init(*this);
  }
}

// Registers the operations behind page events. Listening is recorded per window in its PageState:
// once a page listens for "window.close-requested", for example, GtkWebWindow::on_delete() asks
// that page instead of closing.
void GtkShell::register_event_operations() {
  auto listening = [this](const OperationCall& call, bool add) {
    plugins::OpArgs args(call);
    std::string event;
    if (!args.get("event", event)) return;
    // The window may have been destroyed since the call was made; the call is still resolved.
    if (GtkWebWindow* w = find_window(call.window_label)) {
      if (add) w->page()->listening.insert(event);
      else w->page()->listening.erase(event);
    }
    call.responder->resolve("null");
  };
  register_operation("event.listen", [listening](const OperationCall& c) { listening(c, true); });
  register_operation("event.unlisten",
                     [listening](const OperationCall& c) { listening(c, false); });
  auto emitting = [this](const OperationCall& call) {
    plugins::OpArgs args(call);
    std::string event;
    if (!args.get("event", event)) return;
    // Re-serialise the payload: nlohmann writes, the typed reader has already checked it.
    const typed_json::Value* payload = args.raw("payload");
    // An absent payload is delivered as JSON null.
    emit(event, payload ? typed_json::to_nlohmann(*payload).dump() : "null");
    call.responder->resolve("null");
  };
  register_operation("event.emit", emitting);
  register_operation("event.emit_to", emitting);
}

Window* GtkShell::window(const std::string& label) { return find_window(label); }

// Linear search in creation order, so with duplicate labels the earliest window wins. Returns null
// when none matches, which callers have to check.
GtkWebWindow* GtkShell::find_window(const std::string& label) const {
  for (const auto& w : windows_) {
    if (w->label() == label) return w.get();
  }
  return nullptr;
}

std::optional<std::filesystem::path> GtkShell::app_data_dir() const {
  return resolve_app_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                              context_.identifier);
}

// Keeps a copy of the menu, so windows built later pick it up through app_menu(), and replaces the
// bar in each existing window. Every window gets its own bar, since a GTK widget can have only one
// parent.
std::optional<std::string> GtkShell::set_app_menu(const Menu& menu) {
  menu_ = menu;
  for (const auto& w : windows_) w->set_menu_bar(build_menu_bar(*menu_, *w));
  return std::nullopt;
}

// Posted, so the caller gets control back before the handler is asked or the loop stops.
void GtkShell::exit(int code) {
  post_to_main([this, code] { request_exit(code); });
}

void GtkShell::restart() {
  post_to_main([this] {
    restart_ = true;
    request_exit(0);
    // request_exit() leaves quitting_ false when the handler prevented the exit. Without this
    // reset, a later ordinary exit would restart the program.
    if (!quitting_) restart_ = false;
  });
}

// The script is built on the calling thread, but windows_ is walked only on the main loop. A
// window destroyed before the posted work runs is simply no longer in the list.
void GtkShell::emit(const std::string& event, const std::string& payload_json) {
  std::string script = deliver_script("event", event, payload_json);
  post_to_main([this, script = std::move(script)] {
    for (const auto& w : windows_) w->deliver(script);
  });
}

void GtkShell::add_page_script(PageScript script) { page_scripts_.push_back(std::move(script)); }

void GtkShell::on_window_created(std::function<void(Window&)> callback) {
  window_callbacks_.push_back(std::move(callback));
}

// Called from the window's own "destroy" handler, so the object must survive this call. Ownership
// is released first, and the delete is posted for after the handler has returned.
void GtkShell::window_destroyed(GtkWebWindow* window) {
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if (it->get() == window) {
      // The object is freed once GTK has finished destroying it.
      GtkWebWindow* released = it->release();
      // The entry is null after release(), so erasing it deletes nothing. The iterator is invalid
      // from here on, hence the break below.
      windows_.erase(it);
      post_to_main([released] { delete released; });
      break;
    }
  }
  // Closing the last window asks for an exit without a code. If the handler prevents it, the
  // program keeps running with no windows.
  if (windows_.empty() && !quitting_) request_exit(std::nullopt);
}

// Ends the loop with code 0 without raising ExitRequested, so the handler cannot prevent it.
// Setting quitting_ also makes later exit requests return early.
void GtkShell::quit_now() {
  exit_code_ = 0;
  quitting_ = true;
  gtk_main_quit();
}

// Asks the handler, then stops the loop unless it objected. A missing code reaches the handler as
// nullopt and becomes 0 in the end.
void GtkShell::request_exit(std::optional<int> code) {
  if (quitting_) return;
  bool prevented = false;
  RunEvent event;
  event.kind = RunEvent::Kind::ExitRequested;
  event.exit_code = code;
  // Captures a local by reference, so the handler may call it only before it returns and must not
  // keep it.
  event.prevent_exit = [&prevented] { prevented = true; };
  if (handler_) handler_(*this, event);
  if (prevented) return;
  exit_code_ = code.value_or(0);
  quitting_ = true;
  gtk_main_quit();
}

void GtkShell::on_ready() {
  for (const WindowConfig& config : context_.windows) {
    auto window = std::make_unique<GtkWebWindow>(*this, config);
    GtkWebWindow* created = window.get();
    // Stored before the callbacks run, so that window(label) already finds it. The raw pointer
    // stays valid when the vector grows, because only the unique_ptr moves.
    windows_.push_back(std::move(window));
    for (auto& callback : window_callbacks_) callback(*created);
    // Loading comes last, so callbacks can prepare the window before its page is requested.
    created->load();
  }
  // Before the window's first frame, so that its widgets are drawn in the right look.
  follow_color_scheme();
  if (const SetupHook& hook = builder_.setup_hook()) {
    if (auto error = hook(*this)) {
      std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n",
                   error->c_str());
      std::fflush(stderr);
      // Ends the process without destructors or atexit handlers, which is why stderr is flushed by
      // hand.
      std::_Exit(101);
    }
  }
  RunEvent ready;
  ready.kind = RunEvent::Kind::Ready;
  if (handler_) handler_(*this, ready);
#ifdef KOBU_TEST_BUILD
  write_test_report(*this);
#endif
}

int GtkShell::run(RunEventHandler handler) {
  handler_ = std::move(handler);
  // Runs as the first work inside gtk_main(), so a handler or hook that requests an exit finds a
  // running loop to stop.
  post_to_main([this] { on_ready(); });
  // A Linux desktop has no global menu to quit from once the window is gone.
  auto on_signal = [](gpointer self) -> gboolean {
    static_cast<GtkShell*>(self)->quit_now();
    return G_SOURCE_CONTINUE;
  };
  // GLib calls on_signal from the main loop, not in signal context, so it may use GTK.
  g_unix_signal_add(SIGTERM, on_signal, this);
  g_unix_signal_add(SIGINT, on_signal, this);
#ifdef KOBU_TEST_BUILD
  install_test_hooks(*this);
#endif
  gtk_main();
  if (restart_) {
    // execv() discards the process image together with any buffered output.
    std::fflush(nullptr);
    // The file at the path we were started from: after an update, the new version.
    if (!executable_.empty()) execv(executable_.c_str(), builder_.argv());
    // Reached only if the first execv() failed or the path was empty. If this fails too, run()
    // returns the exit code as usual.
    execv("/proc/self/exe", builder_.argv());
  }
  return exit_code_;
}

}  // namespace gtk

BuildResult build(Builder builder, ShellContext context) {
  BuildResult result;
  int argc = builder.argc();
  char** argv = builder.argv();
  gtk::prepare_color_scheme();
  // Before the display opens: its first window already carries the class.
  gtk::set_display_name(context);
  if (!gtk_init_check(&argc, &argv)) {
    result.error = "cannot open a display";
    return result;
  }
  bool automation = false;
#ifdef KOBU_TEST_BUILD
  for (int i = 1; i < builder.argc(); ++i) {
    if (std::strcmp(builder.argv()[i], "--automation") == 0) automation = true;
  }
#endif
  // The builder is moved away here, so its arguments have to be read above.
  auto shell = std::make_unique<gtk::GtkShell>(std::move(builder), std::move(context), automation);
  try {
    // On an exception the shell is destroyed on return and result.runtime stays unset; only error
    // is filled.
    shell->init_plugins();
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  result.runtime = std::move(shell);
  return result;
}

}  // namespace kobu::shell
