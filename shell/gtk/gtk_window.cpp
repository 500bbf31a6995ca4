/*
 * Implements one window with its web view, and the bridge between the page and native code. The
 * constructor installs the scripts and handlers; load() then opens the page. A page message enters
 * at on_message(), which routes it with a ScriptReply for the answer and a factory for PageChannel
 * objects. Replies and channel messages may come from other threads and are posted to the main
 * loop. PageState ties channels to one document: each committed load raises its generation, and
 * destroying the window clears its view.
 */
#include <atomic>
#include <cstdio>
#include <utility>

#include "shell/bridge.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/main_thread.h"

namespace kobu::shell::gtk {

namespace {

// Answers one bridge message; the reply goes back on the main thread.
class ScriptReply : public base::Responder {
 public:
  // Takes its own references to the reply and the context, because the answer may come long after
  // the signal handler has returned.
  ScriptReply(WebKitScriptMessageReply* reply, JSCContext* context, std::string cmd)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))),
        cmd_(std::move(cmd)) {}
  // A command that drops its responder without answering would leave the page's promise pending
  // for ever, so it is rejected here. For a command "save" the text is "Command save ended without
  // an answer".
  ~ScriptReply() override {
    if (!answered_.load()) answer(reply_error("Command " + cmd_ + " ended without an answer"));
  }
  void resolve(std::string json_value) override { answer(reply_ok(json_value)); }
  void reject(std::string message) override { answer(reply_error(message)); }

 private:
  void answer(std::string text) {
    // The first answer wins, whichever thread it comes from. This also ensures that the two
    // references are released exactly once, by the single piece of posted work.
    if (answered_.exchange(true)) return;
    // Copied out because this object may be deleted before the posted work runs. The work takes
    // over both references and must not touch the members.
    WebKitScriptMessageReply* reply = reply_;
    JSCContext* context = context_;
    post_to_main([reply, context, text = std::move(text)] {
      JSCValue* value = jsc_value_new_string(context, text.c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  std::string cmd_;
  std::atomic<bool> answered_{false};
};

// A channel the page created; messages reach it in order, and never a later page.
class PageChannel : public base::ChannelSink {
 public:
  PageChannel(std::shared_ptr<PageState> page, std::uint64_t generation, std::uint64_t id)
      : page_(std::move(page)), generation_(generation), id_(id) {}
  // May be called off the main thread: it only builds the script and copies the shared pointer,
  // while the page's fields are read in the posted work.
  void send(std::string json_message) override {
    std::string script = deliver_script("channel", std::to_string(id_), json_message);
    post_to_main([page = page_, generation = generation_, script = std::move(script)] {
      // Checked at delivery, not when sending, since the page can change in between. A channel
      // opened under generation 3 goes silent once a reload makes it 4, and a destroyed window has
      // no view.
      if (page->view && page->generation == generation) {
        webkit_web_view_evaluate_javascript(page->view, script.c_str(), -1, nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
      }
    });
  }

 private:
  std::shared_ptr<PageState> page_;
  std::uint64_t generation_;
  std::uint64_t id_;
};

// Returns nullopt unless the property is a real string. Without the type check,
// jsc_value_to_string() would turn a number or undefined into text.
std::optional<std::string> string_property(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::optional<std::string> out;
  if (value && jsc_value_is_string(value)) {
    gchar* text = jsc_value_to_string(value);
    out = text;
    g_free(text);
  }
  if (value) g_object_unref(value);
  return out;
}

// Only the boolean true counts; truthy values such as 1 or "yes" give false.
bool true_property(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  bool out = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  if (value) g_object_unref(value);
  return out;
}

// Builds the null-terminated array WebKit expects. The returned pointers point into store, so the
// caller must keep store alive and unchanged while the list is in use.
std::vector<const char*> allow_list(const ShellContext& context, std::vector<std::string>& store) {
  store.push_back(script_pattern(kEmbeddedOrigin));
  if (context.dev_server_url) store.push_back(script_pattern(*context.dev_server_url));
  std::vector<const char*> list;
  // Pointers are taken only after the last push_back: a growing vector moves its strings and would
  // leave earlier pointers dangling.
  for (const auto& s : store) list.push_back(s.c_str());
  list.push_back(nullptr);
  return list;
}

// Painted without GL compositing, every frame of an animation repaints the page on the
// CPU; the mark lets the style sheet stop endless animations there.
const char* const kSoftwarePaintScript = R"js((function mark() {
  if (document.documentElement) document.documentElement.dataset.paint = "software";
  else document.addEventListener("DOMContentLoaded", mark, { once: true });
})();)js";

// Injects at document start, before the page's own scripts run. A null allow list means every
// origin. The manager keeps its own reference, so the script is released here.
void add_script(WebKitUserContentManager* content, const std::string& source, bool all_frames,
                const char* const* allow) {
  WebKitUserScript* script = webkit_user_script_new(
      source.c_str(),
      all_frames ? WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES : WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

// Builds the content manager first, then the view that uses it, then the window around it. The
// window is shown at once, but no page is requested until load().
GtkWebWindow::GtkWebWindow(GtkShell& shell, const WindowConfig& config)
    : shell_(shell), config_(config), page_(std::make_shared<PageState>()) {
  const ShellContext& context = shell.context();
  content_ = webkit_user_content_manager_new();
  std::vector<std::string> patterns;
  std::vector<const char*> allow = allow_list(context, patterns);
  // Goes in before the plugins' scripts, and only into the top frame, so embedded frames do not
  // receive the nonce from it.
  add_script(content_, bridge_script(shell.nonce()), false, allow.data());
  if (shell.acceleration() == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER) {
    add_script(content_, kSoftwarePaintScript, false, allow.data());
  }
  for (const PageScript& script : shell.page_scripts()) {
    add_script(content_, script.source, script.all_frames,
               script.any_origin ? nullptr : allow.data());
  }
  // Connected before the handler is registered, so no message can arrive unheard. The detail after
  // "::" has to equal the name registered below.
  g_signal_connect(content_, "script-message-with-reply-received::kobu", G_CALLBACK(on_message),
                   this);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content_, std::string(kBridgeHandlerName).c_str(), nullptr);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, config.developer_tools);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_hardware_acceleration_policy(settings, shell.acceleration());

  // The context, the content manager and the automation flag can be set only at construction,
  // hence g_object_new() with properties.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shell.web_context(),
                                       "user-content-manager", content_, "settings", settings,
                                       "is-controlled-by-automation", shell.automation(),
                                       nullptr));
  g_object_unref(settings);
  // From here on, channels opened by the page can reach the view.
  page_->view = view_;
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_web_view_close), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), config.title.c_str());
  gtk_window_set_resizable(GTK_WINDOW(window_), config.resizable);
  // The icon is the shell's default icon list (the logo).
  accelerators_ = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(window_), accelerators_);
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), box_);
  // Packed from the end, while set_menu_bar() packs from the start, so the bar sits on top even
  // when it is added later.
  gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(view_), TRUE, TRUE, 0);
  min_size_ = config.min_size;
  if (const Menu* menu = shell.app_menu()) set_menu_bar(shell.build_menu_bar(*menu, *this));
  apply_geometry();
  gtk_window_set_default_size(GTK_WINDOW(window_), config.inner_size.width,
                              config.inner_size.height);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

GtkWebWindow::~GtkWebWindow() {
  // Channels may still hold the page state; with no view they drop their messages.
  page_->view = nullptr;
  if (content_) {
    // The content manager can outlive this object if others hold references; a message after that
    // would call on_message() with a dangling pointer.
    g_signal_handlers_disconnect_by_data(content_, this);
    g_object_unref(content_);
  }
  if (accelerators_) g_object_unref(accelerators_);
}

void GtkWebWindow::load() {
  const ShellContext& context = shell_.context();
  std::string url = context.dev_server_url ? *context.dev_server_url + "/"
                                           : std::string(kEmbeddedOrigin) + "/";
  // "index.html" and an empty page both load the bare "/", while "settings.html" gives the origin
  // followed by "/settings.html".
  if (config_.page != "index.html" && !config_.page.empty()) url += config_.page;
  webkit_web_view_load_uri(view_, url.c_str());
}

// Has to run again whenever the minimum size or the menu bar changes, because the window's maximum
// depends on the bar's height.
void GtkWebWindow::apply_geometry() {
  // The menu bar sits inside the window: sizes are the web view's area.
  int bar = 0;
  if (menu_bar_) gtk_widget_get_preferred_height(menu_bar_, nullptr, &bar);
  // The minimum is put on the view itself, so GTK adds the bar's height on its own.
  gtk_widget_set_size_request(GTK_WIDGET(view_), min_size_.width, min_size_.height);
  GdkGeometry hints{};
  hints.max_width = config_.max_size.width;
  // The maximum applies to the whole window, so the bar is added: a maximum height of 600 with a
  // bar of 28 gives 628. A maximum width of 0 sets no limit at all.
  hints.max_height = config_.max_size.height + bar;
  if (hints.max_width > 0 && hints.max_height > 0) {
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MAX_SIZE);
  }
}

// Puts the given bar in place of the old one, which is destroyed. The new bar must not be null or
// have a parent already.
void GtkWebWindow::set_menu_bar(GtkWidget* menu_bar) {
  // The old items' accelerators go with them.
  if (menu_bar_) gtk_widget_destroy(menu_bar_);
  menu_bar_ = menu_bar;
  gtk_box_pack_start(GTK_BOX(box_), menu_bar_, FALSE, FALSE, 0);
  gtk_widget_show_all(menu_bar_);
  apply_geometry();
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  int bar = 0;
  gtk_widget_get_preferred_height(menu_bar_, nullptr, &bar);
  // Makes room for the bar but never shrinks the window. With an inner height of 600 and a bar of
  // 28, a window of 600 grows to 628 and one of 700 stays as it is.
  if (height < config_.inner_size.height + bar) {
    gtk_window_resize(GTK_WINDOW(window_), width, config_.inner_size.height + bar);
  }
}

bool GtkWebWindow::set_min_size(Size size) {
  if (size.width < 0 || size.height < 0) return false;
  min_size_ = size;
  apply_geometry();
  return true;
}

// Behaves like the user closing the window: GTK raises "delete-event", and on_delete() decides.
void GtkWebWindow::request_close() {
  if (window_) gtk_window_close(GTK_WINDOW(window_));
}

// on_destroy() runs inside this call and clears window_, so a second call does nothing. The object
// itself is still valid on return, since its deletion is posted.
void GtkWebWindow::destroy() {
  if (window_) gtk_widget_destroy(window_);
}

void GtkWebWindow::deliver(const std::string& script) {
  if (view_) {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  }
}

gboolean GtkWebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<GtkWebWindow*>(self);
  // A page that listens decides itself (and destroys the window through an operation).
  if (w->page_->listening.count("window.close-requested")) {
    w->deliver(deliver_script("event", "window.close-requested", "null"));
    // TRUE tells GTK the event is handled, so the window stays open until the page acts. FALSE
    // below lets GTK destroy it.
    return TRUE;
  }
  return FALSE;
}

// GTK is already taking the widgets down, so the pointers are cleared first; later posted scripts
// then find no view. The shell is told last, as it gives up ownership and may end the main loop.
void GtkWebWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<GtkWebWindow*>(self);
  w->window_ = nullptr;
  w->view_ = nullptr;
  w->page_->view = nullptr;
  w->shell_.window_destroyed(w);
}

// A page closing itself has already decided, so this skips the question asked in on_delete().
void GtkWebWindow::on_web_view_close(WebKitWebView*, gpointer self) {
  static_cast<GtkWebWindow*>(self)->destroy();
}

// Refuses new windows and navigations outside the permitted origins. TRUE means decided here;
// FALSE leaves the decision to WebKit's default.
gboolean GtkWebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                        WebKitPolicyDecisionType type, gpointer self) {
  auto* w = static_cast<GtkWebWindow*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A navigation without an address is refused as well.
  if (!uri || !navigation_allowed(uri, w->shell_.context().dev_server_url)) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

void GtkWebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // Acts on commit, not on start: until then the old document is still shown and its channels must
  // keep working.
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* w = static_cast<GtkWebWindow*>(self);
  // A new document: its channels and listeners start afresh.
  w->page_->generation++;
  w->page_->listening.clear();
}

gboolean GtkWebWindow::on_message(WebKitUserContentManager*, JSCValue* value,
                                  WebKitScriptMessageReply* reply, gpointer self) {
  auto* w = static_cast<GtkWebWindow*>(self);
  IncomingMessage message;
  // A message that is not an object keeps empty fields but is still routed, so it goes through the
  // same checks and gets a reply.
  if (jsc_value_is_object(value)) {
    message.nonce = string_property(value, "nonce").value_or("");
    message.cmd = string_property(value, "cmd").value_or("");
    // Missing or non-string args become "{}". When bytes is true, args_json keeps its initial
    // value.
    if (!true_property(value, "bytes")) message.args_json = string_property(value, "args").value_or("{}");
  }
  // The address comes from the view, not from the message, so the page cannot claim another one.
  // It is empty once the view is gone.
  const char* uri = w->view_ ? webkit_web_view_get_uri(w->view_) : nullptr;
  message.page_uri = uri ? uri : "";
  auto responder =
      std::make_shared<ScriptReply>(reply, jsc_value_get_context(value), message.cmd);
  Routing routing;
  routing.nonce = w->shell_.nonce();
  routing.dev_server = w->shell_.context().dev_server_url;
  routing.window_label = w->config_.label;
  routing.commands = w->shell_.commands();
  // Task commands open their channel on a worker thread: take the generation here.
  std::shared_ptr<PageState> page = w->page_;
  const std::uint64_t generation = page->generation;
  // Captures the page state and the generation, not the window, which may be deleted by the time a
  // worker opens the channel. A reload in between leaves the channel on the old generation, so the
  // new page gets none of its messages.
  routing.open_channel = [page, generation](const std::string& reference)
      -> std::shared_ptr<base::ChannelSink> {
    auto id = parse_channel_ref(reference);
    // A reference that does not parse yields no channel.
    if (!id) return nullptr;
    return std::make_shared<PageChannel>(page, generation, *id);
  };
  route_message(message, responder, routing);
  // Tells WebKit the message is handled; the reply may follow later through the responder.
  return TRUE;
}

}  // namespace kobu::shell::gtk
