/*
 * Turns the menu description into a GTK menu bar for one window. build_menu_bar() gives each entry
 * its title, its key hint and a heap-allocated ItemAction, which activate() later reads to show
 * the About dialog, quit, or run an editing command in the web view. The actions and the popup
 * handlers hold plain pointers to the shell and the window, so both must outlive the bar's
 * widgets.
 */
#include "shell/gtk/gtk_shell.h"

namespace kobu::shell::gtk {

namespace {

// What one menu entry needs when it is activated. It owns neither the shell nor the window; the
// entry's signal connection owns the action.
struct ItemAction {
  GtkShell* shell;
  GtkWebWindow* window;
  MenuItemKind kind;
};

// Used for items whose own title is empty. The switch has no default, so the compiler can warn
// when a new kind is not covered.
const char* default_title(MenuItemKind kind) {
  switch (kind) {
    case MenuItemKind::About: return "About";
    case MenuItemKind::Quit: return "Quit";
    case MenuItemKind::Undo: return "Undo";
    case MenuItemKind::Redo: return "Redo";
    case MenuItemKind::Cut: return "Cut";
    case MenuItemKind::Copy: return "Copy";
    case MenuItemKind::Paste: return "Paste";
    case MenuItemKind::SelectAll: return "Select All";
    case MenuItemKind::Separator: return "";
  }
  return "";
}

// The platform's standard key equivalents, shown beside the items. Only Quit is bound as
// an accelerator: the editing keys are the web view's own, and binding them on the
// window would take them from the page's handlers before the web view sees them.
void show_key(GtkWidget* item, MenuItemKind kind, GtkAccelGroup* accelerators) {
  guint key = 0;
  GdkModifierType mods = GDK_CONTROL_MASK;
  switch (kind) {
    case MenuItemKind::Quit: key = GDK_KEY_q; break;
    case MenuItemKind::Undo: key = GDK_KEY_z; break;
    case MenuItemKind::Redo:
      key = GDK_KEY_z;
      mods = GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
      break;
    case MenuItemKind::Cut: key = GDK_KEY_x; break;
    case MenuItemKind::Copy: key = GDK_KEY_c; break;
    case MenuItemKind::Paste: key = GDK_KEY_v; break;
    case MenuItemKind::SelectAll: key = GDK_KEY_a; break;
    default: return;
  }
  // Without an accelerator group Quit goes on to the label below and only shows its key.
  if (kind == MenuItemKind::Quit && accelerators) {
    gtk_widget_add_accelerator(item, "activate", accelerators, key, mods, GTK_ACCEL_VISIBLE);
    return;
  }
  // An item made with a label has a GtkAccelLabel as its child; setting the key there draws the
  // hint and binds nothing.
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  if (GTK_IS_ACCEL_LABEL(label)) gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
}

void activate(GtkMenuItem*, gpointer data) {
  auto* action = static_cast<ItemAction*>(data);
  WebKitWebView* view = action->window->view();
  const char* command = nullptr;
  switch (action->kind) {
    case MenuItemKind::About: {
      const ShellContext& context = action->shell->context();
      // The property list is variadic, so each name needs its value after it and the final null
      // ends the list.
      gtk_show_about_dialog(GTK_WINDOW(action->window->native_window()), "program-name",
                            context.display_name.c_str(), "version", context.version.c_str(),
                            "logo", action->shell->about_logo(), nullptr);
      return;
    }
    case MenuItemKind::Quit:
      action->shell->quit_now();
      return;
    case MenuItemKind::Undo: command = WEBKIT_EDITING_COMMAND_UNDO; break;
    case MenuItemKind::Redo: command = WEBKIT_EDITING_COMMAND_REDO; break;
    case MenuItemKind::Cut: command = WEBKIT_EDITING_COMMAND_CUT; break;
    case MenuItemKind::Copy: command = WEBKIT_EDITING_COMMAND_COPY; break;
    case MenuItemKind::Paste: command = WEBKIT_EDITING_COMMAND_PASTE; break;
    case MenuItemKind::SelectAll: command = WEBKIT_EDITING_COMMAND_SELECT_ALL; break;
    case MenuItemKind::Separator: return;
  }
  // The view can be null, in which case an editing item does nothing; About and Quit have returned
  // before this and do not need it.
  if (view && command) webkit_web_view_execute_editing_command(view, command);
}

}  // namespace

GtkWidget* GtkShell::build_menu_bar(const Menu& menu, GtkWebWindow& window) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const Submenu& submenu : menu.submenus) {
    GtkWidget* top = gtk_menu_item_new_with_label(submenu.title.c_str());
    GtkWidget* popup = gtk_menu_new();
    for (const MenuItem& item : submenu.items) {
      if (item.kind == MenuItemKind::Separator) {
        // Separators get no action and no handler, so they skip the rest of the loop.
        gtk_menu_shell_append(GTK_MENU_SHELL(popup), gtk_separator_menu_item_new());
        continue;
      }
      const char* title = item.title.empty() ? default_title(item.kind) : item.title.c_str();
      GtkWidget* entry = gtk_menu_item_new_with_label(title);
      show_key(entry, item.kind, window.accelerators());
      auto* action = new ItemAction{this, &window, item.kind};
      // GTK calls the destroy function when the handler is disconnected, at the latest when the
      // entry is destroyed, so each action is deleted exactly once and nothing else may free it.
      g_signal_connect_data(entry, "activate", G_CALLBACK(activate), action,
                            [](gpointer data, GClosure*) { delete static_cast<ItemAction*>(data); },
                            GConnectFlags(0));
      gtk_menu_shell_append(GTK_MENU_SHELL(popup), entry);
    }
    // Where the web view composites with GL, X does not ask it to redraw the area a
    // closed menu leaves behind; a redraw from its last frame fills it.
    g_signal_connect(popup, "hide", G_CALLBACK(+[](GtkWidget*, gpointer data) {
      // The view is fetched when the menu hides, not when it is built, so a view that is gone by
      // then is skipped.
      if (WebKitWebView* view = static_cast<GtkWebWindow*>(data)->view()) {
        gtk_widget_queue_draw(GTK_WIDGET(view));
      }
    }), &window);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), popup);
    // A disabled submenu is still built in full; only its title in the bar is made insensitive and
    // so cannot be opened.
    gtk_widget_set_sensitive(top, submenu.enabled);
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  }
  // The bar is returned with a floating reference, which the container it is added to takes over.
  // None of its widgets has been shown here, so that is left to the caller.
  return bar;
}

}  // namespace kobu::shell::gtk
