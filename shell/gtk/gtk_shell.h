// The GTK 3 + WebKitGTK implementation of the shell.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/app.h"

namespace kobu::shell::gtk {

// Declared ahead because windows hold a reference to the shell, while the shell in turn owns the
// windows.
class GtkShell;

// The page currently shown in a web view; main thread only. Channel sinks keep it to
// drop messages meant for a page that has since been replaced.
struct PageState {
  // Null once the window is destroyed; check it before use, since channels can hold this state
  // longer than the window lives.
  WebKitWebView* view = nullptr;
  // Goes up by one at each committed load. A channel remembers the value it was opened under and
  // drops its messages when they differ.
  std::uint64_t generation = 0;
  // Event names the current page listens for; emptied at each committed load.
  std::set<std::string> listening;
};

// One top-level window with a web view and an optional menu bar. The shell owns it through
// windows_. The object outlives its GTK widgets briefly: on_destroy() clears window_ and view_,
// and the delete follows as posted work, so both can be null in a live object.
class GtkWebWindow : public Window {
 public:
  GtkWebWindow(GtkShell& shell, const WindowConfig& config);
  ~GtkWebWindow() override;

  const std::string& label() const override { return config_.label; }
  // Goes through "delete-event", so a listening page can keep the window open; destroy() gives it
  // no such chance.
  void request_close() override;
  void destroy() override;
  // Returns false for a negative width or height and keeps the old minimum.
  bool set_min_size(Size size) override;
  void* native_window() override { return window_; }
  void* native_web_view() override { return view_; }

  void load();
  void set_menu_bar(GtkWidget* menu_bar);
  GtkWidget* menu_bar() const { return menu_bar_; }
  GtkAccelGroup* accelerators() const { return accelerators_; }
  WebKitWebView* view() const { return view_; }
  const std::shared_ptr<PageState>& page() const { return page_; }
  // Runs the script in the current page; does nothing once the view is gone.
  void deliver(const std::string& script);

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_web_view_close(WebKitWebView*, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType,
                                   gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*,
                             gpointer self);
  void apply_geometry();

  GtkShell& shell_;
  WindowConfig config_;
  GtkWidget* window_ = nullptr;
  GtkWidget* box_ = nullptr;
  // Owned by the box it is packed in, not by this object.
  GtkWidget* menu_bar_ = nullptr;
  GtkAccelGroup* accelerators_ = nullptr;
  WebKitWebView* view_ = nullptr;
  // This object's own reference, dropped in the destructor after its handlers are disconnected.
  WebKitUserContentManager* content_ = nullptr;
  // Shared with the channels opened by the page, which may still hold it after the window is
  // deleted.
  std::shared_ptr<PageState> page_;
  // Minimum of the web view's area, without the menu bar.
  Size min_size_;
};

// The application, its runtime and the plugins' context in one object. build() creates it and runs
// init_plugins(); run() comes after that. GTK callbacks and posted work hold a plain pointer to
// it, so it has to outlive the main loop.
class GtkShell : public App, public Runtime, public PluginContext {
 public:
  GtkShell(Builder builder, ShellContext context, bool automation);
  ~GtkShell() override;

  // App
  Window* window(const std::string& label) override;
  std::optional<std::filesystem::path> app_data_dir() const override;
  std::optional<std::string> set_app_menu(const Menu& menu) override;
  void exit(int code) override;
  void restart() override;
  void emit(const std::string& event, const std::string& payload_json) override;

  // Runtime
  int run(RunEventHandler handler) override;

  // PluginContext
  App& app() override { return *this; }
  void add_page_script(PageScript script) override;
  void on_window_created(std::function<void(Window&)> callback) override;

  void init_plugins();

  // For the windows.
  const ShellContext& context() const { return context_; }
  // Made once per shell; each window puts it in its bridge script and passes it on for routing
  // messages.
  const std::string& nonce() const { return nonce_; }
  WebKitWebContext* web_context() const { return web_context_; }
  bool automation() const { return automation_; }
  WebKitHardwareAccelerationPolicy acceleration() const { return acceleration_; }
  // The logo at About-panel size; null when the embedded logo cannot be read.
  GdkPixbuf* about_logo() const { return about_logo_; }
  const std::vector<PageScript>& page_scripts() const { return page_scripts_; }
  const CommandHandler& commands() const { return builder_.command_handler(); }
  void window_destroyed(GtkWebWindow* window);
  void quit_now();
  GtkWidget* build_menu_bar(const Menu& menu, GtkWebWindow& window);
  const Menu* app_menu() const { return menu_ ? &*menu_ : nullptr; }

 private:
  void on_ready();
  void request_exit(std::optional<int> code);
  void register_event_operations();
  GtkWebWindow* find_window(const std::string& label) const;

  Builder builder_;
  ShellContext context_;
  // Can be true only in test builds, on the --automation argument.
  bool automation_;
  std::string nonce_;
  WebKitWebContext* web_context_ = nullptr;
  WebKitHardwareAccelerationPolicy acceleration_ = WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
  GdkPixbuf* about_logo_ = nullptr;
  // Read when a window is constructed; a script added later does not reach existing windows.
  std::vector<PageScript> page_scripts_;
  std::vector<std::function<void(Window&)>> window_callbacks_;
  std::vector<std::unique_ptr<GtkWebWindow>> windows_;
  // Empty until set_app_menu() is first called; until then windows are built without a bar.
  std::optional<Menu> menu_;
  RunEventHandler handler_;
  int exit_code_ = 0;
  // Set once an exit is final; it stops further exit requests, including the one from the last
  // window closing.
  bool quitting_ = false;
  bool restart_ = false;
  std::filesystem::path executable_;
};

// Test builds only: signals that let a test drive the native parts WebDriver cannot reach.
void install_test_hooks(GtkShell& shell);
// Does nothing unless KOBU_TEST_REPORT is set. It writes a temporary file and renames it, so a
// reader does not see a half-written report.
void write_test_report(GtkShell& shell);

}  // namespace kobu::shell::gtk
