/*
 * Holds the fixed list of shell operations a page may call and answers whether a name is on it. A
 * query passes only when window label, page origin and operation name all fit. The list is the
 * single source: the lookup set is built from it, and a new operation has to be entered there
 * before it can be granted. A grant is only the first gate, as operations such as
 * fs.read_text_file also have their argument checked by the permission authority.
 */
#include "config/permissions_grants.h"

#include <algorithm>
#include <unordered_set>

namespace kobu::config {

namespace {

// Grouped by role. Nothing is denied explicitly: what is absent is refused.
const std::vector<std::string> kGranted = {
    // application queries
    "app.name", "app.version", "app.identifier", "app.bundle_type", "app.shell_version",
    "app.supports_multiple_windows", "app.register_listener", "app.remove_listener",
    // events
    "event.emit", "event.emit_to", "event.listen", "event.unlisten",
    // images
    "image.new", "image.from_bytes", "image.from_path", "image.rgba", "image.size",
    // menus
    "menu.new", "menu.create_default", "menu.get", "menu.append", "menu.prepend", "menu.insert",
    "menu.remove", "menu.remove_at", "menu.items", "menu.popup", "menu.text", "menu.set_text",
    "menu.is_enabled", "menu.set_enabled", "menu.is_checked", "menu.set_checked",
    "menu.set_accelerator", "menu.set_icon", "menu.set_as_app_menu", "menu.set_as_window_menu",
    "menu.set_as_help_menu", "menu.set_as_windows_menu",
    // path operations
    "path.resolve_directory", "path.resolve", "path.normalize", "path.join", "path.dirname",
    "path.extname", "path.basename", "path.is_absolute",
    // resources
    "resources.close",
    // tray icon
    "tray.new", "tray.get_by_id", "tray.remove_by_id", "tray.set_icon", "tray.set_icon_as_template",
    "tray.set_icon_with_as_template", "tray.set_menu", "tray.set_show_menu_on_left_click",
    "tray.set_temp_dir_path", "tray.set_title", "tray.set_tooltip", "tray.set_visible",
    // web-view queries
    "webview.get_all_webviews", "webview.webview_position", "webview.webview_size",
    "webview.internal_toggle_devtools",
    // window queries
    "window.title", "window.theme", "window.inner_size", "window.outer_size",
    "window.inner_position", "window.outer_position", "window.scale_factor",
    "window.current_monitor", "window.primary_monitor", "window.available_monitors",
    "window.monitor_from_point", "window.cursor_position", "window.get_all_windows",
    "window.activity_name", "window.scene_identifier", "window.is_maximized",
    "window.is_minimized", "window.is_fullscreen", "window.is_focused", "window.is_decorated",
    "window.is_resizable", "window.is_maximizable", "window.is_minimizable", "window.is_closable",
    "window.is_visible", "window.is_enabled", "window.is_always_on_top", "window.toggle_maximize",
    // window close (passes through the page's close-request handling first)
    "window.close",
    // native dialogs
    "dialog.message", "dialog.open", "dialog.save",
    // text files (scoped)
    "fs.read_text_file", "fs.write_text_file",
    // opener
    "opener.reveal_item_in_dir", "opener.open_path", "opener.open_url",
    // system shell
    "shell.open",
    // process
    "process.exit", "process.restart",
    // self-update
    "updater.check", "updater.download", "updater.install", "updater.download_and_install",
    // credential store: the front end keeps its two secrets there
    "credentials.get", "credentials.set", "credentials.delete",
};

// The set stores views into the strings of kGranted, not copies. That relies on the vector staying
// unchanged; altering or reallocating its strings would leave the views dangling.
const std::unordered_set<std::string_view>& granted_set() {
  // Filled at the first query and kept from then on. The list must already be initialised by then,
  // so do not query from the static initialisers of other source files.
  static const std::unordered_set<std::string_view> set(kGranted.begin(), kGranted.end());
  return set;
}

}  // namespace

const std::vector<std::string>& granted_operations() { return kGranted; }

bool is_granted(std::string_view window_label, bool local_page, std::string_view operation) {
  // Both conditions apply to every operation: another window gets nothing, and neither does `main`
  // while it shows a page that is not local.
  if (window_label != "main" || !local_page) return false;
  // The match is exact and case-sensitive, with no wildcards: "fs.read_text_file" is found, "fs.*"
  // is not.
  return granted_set().count(operation) > 0;
}

}  // namespace kobu::config
