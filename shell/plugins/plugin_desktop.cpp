// The shell's own operations: application queries, paths, the window and its web view,
// the credential store with its snapshot for the page, file drops on the web view, and
// clear refusals for what means nothing here (tray, menus, images).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "shell/bridge.h"
#include "shell/plugins/credential_store.h"
#include "shell/plugins/drop_paths.h"
#include "shell/plugins/op_args.h"
#include "shell/plugins/page_scripts.h"
#include "shell/plugins/path_ops.h"
#include "shell/plugins/plugins.h"

namespace kobu::plugins {

namespace {

using shell::OperationCall;
using shell::register_operation;
using Json = nlohmann::json;

void answer(const OperationCall& call, const Json& value) { call.responder->resolve(to_json_text(value)); }

void refuse_with(const std::string& name, const std::string& why) {
  register_operation(name, [name, why](const OperationCall& call) {
    call.responder->reject(name + " is not available: " + why);
  });
}

// ---- application ---------------------------------------------------------------------

void register_app(const config::AppConfig& config) {
  register_operation("app.name", [n = config.product_name](const OperationCall& c) { answer(c, n); });
  register_operation("app.version", [v = config.version](const OperationCall& c) { answer(c, v); });
  register_operation("app.identifier",
                     [i = config.identifier](const OperationCall& c) { answer(c, i); });
  register_operation("app.bundle_type", [](const OperationCall& c) { answer(c, nullptr); });
  register_operation("app.shell_version", [](const OperationCall& c) {
    answer(c, "WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
                  std::to_string(webkit_get_minor_version()) + "." +
                  std::to_string(webkit_get_micro_version()));
  });
  register_operation("app.supports_multiple_windows",
                     [](const OperationCall& c) { answer(c, false); });
  refuse_with("app.register_listener", "the application raises no application-level events here");
  refuse_with("app.remove_listener", "the application raises no application-level events here");
}

// ---- paths -----------------------------------------------------------------------------

void register_paths() {
  register_operation("path.resolve_directory", [](const OperationCall& call) {
    OpArgs args(call);
    std::string directory;
    if (!args.get("directory", directory)) return;
    auto dir = base_directory(directory);
    if (!dir || dir->empty()) {
      call.responder->reject("unknown or unresolvable base directory: " + directory);
      return;
    }
    answer(call, *dir);
  });
  auto with_parts = [](std::string (*fn)(const std::vector<std::string>&)) {
    return [fn](const OperationCall& call) {
      OpArgs args(call);
      std::vector<std::string> paths;
      if (!args.get("paths", paths)) return;
      answer(call, fn(paths));
    };
  };
  register_operation("path.join", with_parts(join_paths));
  register_operation("path.resolve", with_parts(resolve_paths));
  auto with_path = [](auto fn) {
    return [fn](const OperationCall& call) {
      OpArgs args(call);
      std::string path;
      if (!args.get("path", path)) return;
      answer(call, fn(path));
    };
  };
  register_operation("path.normalize", with_path([](const std::string& p) { return normalize_path(p); }));
  register_operation("path.dirname", with_path([](const std::string& p) { return dirname_of(p); }));
  register_operation("path.extname", with_path([](const std::string& p) { return extname_of(p); }));
  register_operation("path.is_absolute",
                     with_path([](const std::string& p) { return !p.empty() && p[0] == '/'; }));
  register_operation("path.basename", [](const OperationCall& call) {
    OpArgs args(call);
    std::string path;
    std::optional<std::string> ext;
    if (!args.get("path", path) || !args.get("ext", ext)) return;
    answer(call, basename_of(path, ext.value_or("")));
  });
}

// ---- window and web view -----------------------------------------------------------------

struct WindowRef {
  shell::Window* window;
  GtkWindow* gtk;
};

std::optional<WindowRef> window_of(shell::App& app, const OperationCall& call) {
  shell::Window* w = app.window(call.window_label);
  if (!w || !w->native_window()) {
    call.responder->reject("window not found: " + call.window_label);
    return std::nullopt;
  }
  return WindowRef{w, GTK_WINDOW(w->native_window())};
}

Json monitor_json(GdkMonitor* monitor) {
  if (!monitor) return nullptr;
  GdkRectangle geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  int scale = gdk_monitor_get_scale_factor(monitor);
  const char* model = gdk_monitor_get_model(monitor);
  return {{"name", model ? Json(model) : Json(nullptr)},
          {"size", {{"width", geometry.width * scale}, {"height", geometry.height * scale}}},
          {"position", {{"x", geometry.x * scale}, {"y", geometry.y * scale}}},
          {"scaleFactor", scale}};
}

bool has_state(GtkWindow* window, GdkWindowState state) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk && (gdk_window_get_state(gdk) & state);
}

void register_window(shell::App* app) {
  auto on_window = [app](auto fn) {
    return [app, fn](const OperationCall& call) {
      if (auto w = window_of(*app, call)) fn(call, *w);
    };
  };
  auto query = [&](const char* name, auto fn) {
    register_operation(name, on_window([fn](const OperationCall& call, WindowRef w) {
                         answer(call, fn(w.gtk));
                       }));
  };

  register_operation("window.close", on_window([](const OperationCall& call, WindowRef w) {
                       call.responder->resolve("null");
                       w.window->request_close();
                     }));
  // Not granted to the page; present so the grants, not a missing operation, refuse them.
  register_operation("window.destroy", on_window([](const OperationCall& call, WindowRef w) {
                       call.responder->resolve("null");
                       w.window->destroy();
                     }));
  register_operation("window.set_focusable", on_window([](const OperationCall& call, WindowRef w) {
                       OpArgs args(call);
                       bool value = true;
                       if (!args.get("value", value)) return;
                       gtk_window_set_accept_focus(w.gtk, value);
                       call.responder->resolve("null");
                     }));

  query("window.title", [](GtkWindow* g) {
    const char* t = gtk_window_get_title(g);
    return Json(t ? t : "");
  });
  query("window.theme", [](GtkWindow*) {
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return Json(dark ? "dark" : "light");
  });
  query("window.scale_factor", [](GtkWindow* g) { return Json(gtk_widget_get_scale_factor(GTK_WIDGET(g))); });
  query("window.outer_size", [](GtkWindow* g) {
    int s = gtk_widget_get_scale_factor(GTK_WIDGET(g)), width = 0, height = 0;
    gtk_window_get_size(g, &width, &height);
    return Json{{"width", width * s}, {"height", height * s}};
  });
  query("window.inner_size", [](GtkWindow* g) {
    int s = gtk_widget_get_scale_factor(GTK_WIDGET(g));
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(g));
    GtkAllocation a{};
    if (child) gtk_widget_get_allocation(child, &a);
    return Json{{"width", a.width * s}, {"height", a.height * s}};
  });
  auto position = [](GtkWindow* g) {
    int s = gtk_widget_get_scale_factor(GTK_WIDGET(g)), x = 0, y = 0;
    gtk_window_get_position(g, &x, &y);
    return Json{{"x", x * s}, {"y", y * s}};
  };
  query("window.outer_position", position);
  query("window.inner_position", position);
  query("window.current_monitor", [](GtkWindow* g) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(g));
    return gdk ? monitor_json(gdk_display_get_monitor_at_window(gdk_display_get_default(), gdk))
               : Json(nullptr);
  });
  query("window.primary_monitor", [](GtkWindow*) {
    GdkDisplay* d = gdk_display_get_default();
    GdkMonitor* m = gdk_display_get_primary_monitor(d);
    if (!m && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
    return monitor_json(m);
  });
  query("window.available_monitors", [](GtkWindow*) {
    GdkDisplay* d = gdk_display_get_default();
    Json list = Json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(d); ++i) {
      list.push_back(monitor_json(gdk_display_get_monitor(d, i)));
    }
    return list;
  });
  register_operation("window.monitor_from_point", [](const OperationCall& call) {
    OpArgs args(call);
    double x = 0, y = 0;
    if (!args.get("x", x) || !args.get("y", y)) return;
    answer(call, monitor_json(gdk_display_get_monitor_at_point(gdk_display_get_default(),
                                                              static_cast<int>(x),
                                                              static_cast<int>(y))));
  });
  query("window.cursor_position", [](GtkWindow*) {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    int x = 0, y = 0;
    if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
    return Json{{"x", x}, {"y", y}};
  });
  register_operation("window.get_all_windows", [app](const OperationCall& call) {
    answer(call, app->window("main") ? Json::array({"main"}) : Json::array());
  });
  refuse_with("window.activity_name", "there are no activities on this platform");
  refuse_with("window.scene_identifier", "there are no scenes on this platform");
  query("window.is_maximized", [](GtkWindow* g) { return Json(bool(gtk_window_is_maximized(g))); });
  query("window.is_minimized", [](GtkWindow* g) { return Json(has_state(g, GDK_WINDOW_STATE_ICONIFIED)); });
  query("window.is_fullscreen", [](GtkWindow* g) { return Json(has_state(g, GDK_WINDOW_STATE_FULLSCREEN)); });
  query("window.is_focused", [](GtkWindow* g) { return Json(bool(gtk_window_is_active(g))); });
  query("window.is_decorated", [](GtkWindow* g) { return Json(bool(gtk_window_get_decorated(g))); });
  query("window.is_resizable", [](GtkWindow* g) { return Json(bool(gtk_window_get_resizable(g))); });
  query("window.is_maximizable", [](GtkWindow* g) { return Json(bool(gtk_window_get_resizable(g))); });
  query("window.is_minimizable", [](GtkWindow*) { return Json(true); });
  query("window.is_closable", [](GtkWindow* g) { return Json(bool(gtk_window_get_deletable(g))); });
  query("window.is_visible", [](GtkWindow* g) { return Json(bool(gtk_widget_get_visible(GTK_WIDGET(g)))); });
  query("window.is_enabled", [](GtkWindow* g) { return Json(bool(gtk_widget_get_sensitive(GTK_WIDGET(g)))); });
  query("window.is_always_on_top", [](GtkWindow* g) { return Json(has_state(g, GDK_WINDOW_STATE_ABOVE)); });
  register_operation("window.toggle_maximize", on_window([](const OperationCall& call, WindowRef w) {
                       if (gtk_window_is_maximized(w.gtk)) gtk_window_unmaximize(w.gtk);
                       else gtk_window_maximize(w.gtk);
                       call.responder->resolve("null");
                     }));

  register_operation("webview.get_all_webviews", [app](const OperationCall& call) {
    Json list = Json::array();
    if (app->window("main")) list.push_back({{"label", "main"}, {"windowLabel", "main"}});
    answer(call, list);
  });
  auto view_geometry = [app](bool size) {
    return [app, size](const OperationCall& call) {
      shell::Window* w = app->window(call.window_label);
      GtkWidget* view = w ? GTK_WIDGET(w->native_web_view()) : nullptr;
      if (!view) {
        call.responder->reject("web view not found: " + call.window_label);
        return;
      }
      int s = gtk_widget_get_scale_factor(view);
      GtkAllocation a{};
      gtk_widget_get_allocation(view, &a);
      answer(call, size ? Json{{"width", a.width * s}, {"height", a.height * s}}
                        : Json{{"x", a.x * s}, {"y", a.y * s}});
    };
  };
  register_operation("webview.webview_size", view_geometry(true));
  register_operation("webview.webview_position", view_geometry(false));
  refuse_with("webview.internal_toggle_devtools", "the developer tools are disabled");
}

// ---- credential store ----------------------------------------------------------------------

// The page reads both secrets synchronously while its modules load: a document-start
// script hands it the values read at start-up, and is replaced after every change so that
// a reload sees the current ones.
class CredentialSnapshot {
 public:
  void attach(WebKitWebView* view, std::vector<std::string> origins) {
    views_.push_back(view);
    origins_ = std::move(origins);
    g_object_weak_ref(G_OBJECT(view), +[](gpointer self, GObject* gone) {
      auto* s = static_cast<CredentialSnapshot*>(self);
      std::erase(s->views_, reinterpret_cast<WebKitWebView*>(gone));
      s->scripts_.erase(reinterpret_cast<WebKitWebView*>(gone));
    }, this);
    refresh(credential_snapshot_json());
  }

  // Main thread only. `snapshot_json` is read beforehand, off the main thread after a write.
  void refresh(const std::string& snapshot_json) {
    const std::string source = credential_snapshot_script(snapshot_json, origins_);
    // WebKit never matches a pattern that names a port: the patterns leave it out and the
    // script itself compares the whole origin.
    const std::vector<std::string> patterns = credential_snapshot_patterns(origins_);
    std::vector<const char*> allow;
    for (const auto& p : patterns) allow.push_back(p.c_str());
    allow.push_back(nullptr);
    for (WebKitWebView* view : views_) {
      WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
      if (auto it = scripts_.find(view); it != scripts_.end()) {
        webkit_user_content_manager_remove_script(content, it->second);
        webkit_user_script_unref(it->second);
        scripts_.erase(it);
      }
      WebKitUserScript* script = webkit_user_script_new(
          source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow.data(), nullptr);
      webkit_user_content_manager_add_script(content, script);
      scripts_[view] = script;
    }
  }

 private:
  std::vector<WebKitWebView*> views_;
  std::map<WebKitWebView*, WebKitUserScript*> scripts_;
  std::vector<std::string> origins_;
};

CredentialSnapshot& snapshot() {
  static CredentialSnapshot s;
  return s;
}

// Called on the writing thread: the store is read there, the script replaced on the main
// thread. Of two reads that overtake each other, the one begun later wins.
void refresh_snapshot_on_main() {
  static std::atomic<std::uint64_t> reads{0};
  static std::uint64_t applied = 0;  // main thread only
  struct Read {
    std::uint64_t order;
    std::string json;
  };
  auto* read = new Read{++reads, ""};
  read->json = credential_snapshot_json();
  g_idle_add(+[](gpointer data) -> gboolean {
    std::unique_ptr<Read> owned(static_cast<Read*>(data));
    if (owned->order > applied) {
      applied = owned->order;
      snapshot().refresh(owned->json);
    }
    return G_SOURCE_REMOVE;
  }, read);
}

void register_credentials() {
  auto name_of = [](const OperationCall& call, OpArgs& args, std::string& name) {
    if (!args.get("name", name)) return false;
    if (!is_credential_name(name)) {
      call.responder->reject("Unknown credential entry: " + name);
      return false;
    }
    return true;
  };
  register_operation("credentials.get", [name_of](const OperationCall& call) {
    OpArgs args(call);
    std::string name;
    if (!name_of(call, args, name)) return;
    std::thread([name, responder = call.responder] {
      CredentialRead read = credential_get(name);
      if (!read.ok) responder->reject(read.error);
      else responder->resolve(read.value ? to_json_text(*read.value) : "null");
    }).detach();
  });
  // Writes may wait on the keyring (or its unlock prompt): never on the main thread.
  register_operation("credentials.set", [name_of](const OperationCall& call) {
    OpArgs args(call);
    std::string name, value;
    if (!name_of(call, args, name) || !args.get("value", value)) return;
    std::thread([name, value, responder = call.responder] {
      if (auto error = credential_set(name, value)) {
        responder->reject(*error);
        return;
      }
      refresh_snapshot_on_main();
      responder->resolve("null");
    }).detach();
  });
  register_operation("credentials.delete", [name_of](const OperationCall& call) {
    OpArgs args(call);
    std::string name;
    if (!name_of(call, args, name)) return;
    std::thread([name, responder = call.responder] {
      if (auto error = credential_delete(name)) {
        responder->reject(*error);
        return;
      }
      refresh_snapshot_on_main();
      responder->resolve("null");
    }).detach();
  });
}

// ---- file drops -------------------------------------------------------------------------------

// An external file drag over the web view is reported to the page as "webview.drag-drop"
// events (enter, over, drop, leave) with the local paths; drags inside the page are left to
// the web view.
struct DropState {
  shell::App* app = nullptr;
  bool active = false;
  bool awaiting_paths = false;
  bool dropping = false;
  int x = 0, y = 0;
};

GdkAtom uri_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

bool external_file_drag(GdkDragContext* context) {
  if (gtk_drag_get_source_widget(context)) return false;
  for (GList* l = gdk_drag_context_list_targets(context); l; l = l->next) {
    if (GDK_POINTER_TO_ATOM(l->data) == uri_list_atom()) return true;
  }
  return false;
}

void emit_drop_event(DropState* s, GtkWidget* widget, const std::string& type,
                     const std::vector<std::string>* paths) {
  Json payload = {{"type", type}};
  if (type != "leave") {
    int scale = gtk_widget_get_scale_factor(widget);
    payload["position"] = {{"x", s->x * scale}, {"y", s->y * scale}};
  }
  if (paths) payload["paths"] = *paths;
  s->app->emit("webview.drag-drop", to_json_text(payload));
}

gboolean on_drag_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                        gpointer data) {
  auto* s = static_cast<DropState*>(data);
  if (!s->active && !external_file_drag(context)) return FALSE;
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  s->x = x;
  s->y = y;
  if (!s->active) {
    s->active = true;
    s->awaiting_paths = true;
    s->dropping = false;
    gtk_drag_get_data(widget, context, uri_list_atom(), time);
  } else if (!s->awaiting_paths) {
    emit_drop_event(s, widget, "over", nullptr);
  }
  return TRUE;
}

struct LeaveCheck {
  DropState* state;
  GtkWidget* widget;
};

void on_drag_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data) {
  auto* s = static_cast<DropState*>(data);
  if (!s->active) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  // GTK leaves right before it drops: decide once the drop had its chance.
  auto* check = new LeaveCheck{s, widget};
  g_idle_add(+[](gpointer p) -> gboolean {
    std::unique_ptr<LeaveCheck> c(static_cast<LeaveCheck*>(p));
    if (c->state->active && !c->state->dropping) {
      c->state->active = false;
      emit_drop_event(c->state, c->widget, "leave", nullptr);
    }
    return G_SOURCE_REMOVE;
  }, check);
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                      gpointer data) {
  auto* s = static_cast<DropState*>(data);
  if (!s->active) return FALSE;
  s->dropping = true;
  s->x = x;
  s->y = y;
  gtk_drag_get_data(widget, context, uri_list_atom(), time);
  return TRUE;
}

void on_drag_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection,
                  guint, guint time, gpointer data) {
  auto* s = static_cast<DropState*>(data);
  if (!s->active) return;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  const guchar* raw = gtk_selection_data_get_data(selection);
  gint length = gtk_selection_data_get_length(selection);
  std::vector<std::string> paths =
      raw && length > 0 ? paths_from_uri_list(std::string(reinterpret_cast<const char*>(raw), length))
                        : std::vector<std::string>{};
  if (s->dropping) {
    emit_drop_event(s, widget, "drop", &paths);
    gtk_drag_finish(context, TRUE, FALSE, time);
    s->active = false;
    s->dropping = false;
    s->awaiting_paths = false;
  } else if (s->awaiting_paths) {
    s->awaiting_paths = false;
    emit_drop_event(s, widget, "enter", &paths);
  }
}

void watch_drops(shell::App* app, shell::Window& window) {
  GtkWidget* view = GTK_WIDGET(window.native_web_view());
  if (!view) return;
  auto* state = new DropState{app};
  g_object_set_data_full(G_OBJECT(view), "kobu-drop-state", state,
                         +[](gpointer p) { delete static_cast<DropState*>(p); });
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), state);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), state);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), state);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data), state);
}

// ---- what means nothing here ------------------------------------------------------------------

void register_refusals() {
  for (const char* op : {"image.new", "image.from_bytes", "image.from_path", "image.rgba", "image.size"}) {
    refuse_with(op, "the page has no native images to work with");
  }
  for (const char* op :
       {"menu.new", "menu.create_default", "menu.get", "menu.append", "menu.prepend", "menu.insert",
        "menu.remove", "menu.remove_at", "menu.items", "menu.popup", "menu.text", "menu.set_text",
        "menu.is_enabled", "menu.set_enabled", "menu.is_checked", "menu.set_checked",
        "menu.set_accelerator", "menu.set_icon", "menu.set_as_app_menu", "menu.set_as_window_menu",
        "menu.set_as_help_menu", "menu.set_as_windows_menu"}) {
    refuse_with(op, "the application menu is fixed");
  }
  for (const char* op :
       {"tray.new", "tray.get_by_id", "tray.remove_by_id", "tray.set_icon", "tray.set_icon_as_template",
        "tray.set_icon_with_as_template", "tray.set_menu", "tray.set_show_menu_on_left_click",
        "tray.set_temp_dir_path", "tray.set_title", "tray.set_tooltip", "tray.set_visible"}) {
    refuse_with(op, "the application has no tray icon");
  }
  refuse_with("resources.close", "the page holds no native resources");
}

}  // namespace

shell::Plugin desktop_plugin(const config::AppConfig& config) {
  return {"desktop", [config](shell::PluginContext& context) {
            shell::App* app = &context.app();
            register_app(config);
            register_paths();
            register_window(app);
            register_credentials();
            register_refusals();
            std::vector<std::string> origins = {std::string(shell::kEmbeddedOrigin)};
#ifdef KOBU_DEV_SERVER
            // Only a development build ever shows the development server's page.
            if (!config.dev_server_url.empty()) origins.push_back(config.dev_server_url);
#endif
            context.on_window_created([app, origins](shell::Window& window) {
              if (auto* view = static_cast<WebKitWebView*>(window.native_web_view())) {
                snapshot().attach(view, origins);
              }
              watch_drops(app, window);
            });
          }};
}

}  // namespace kobu::plugins
