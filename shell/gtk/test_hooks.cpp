// Test builds only. WebDriver reaches the page but not the native window: these signals
// let the desktop test read the window's title and menu and choose a menu item.
//   SIGRTMIN+3: activates the menu item named by $KOBU_TEST_MENU_ITEM (default "Quit
//               Kobu"), as a click would.
//   SIGRTMIN+4: writes the window "main" (title, menu bar) and the About panel shown, if
//               any, as JSON to $KOBU_TEST_REPORT; written once by itself when start-up
//               is done.
//   SIGRTMIN+5: destroys the window "main" (WebDriver ends the process when it closes
//               the last window itself).
// Real-time signals, because JavaScriptCore suspends its threads for garbage collection
// with SIGUSR1 (a handler there hangs the process), and no part of WebKit or GLib uses
// these. The handler only writes the signal to a pipe; the main loop does the work.
#include <fcntl.h>
#include <glib-unix.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/gtk/gtk_shell.h"

namespace kobu::shell::gtk {

namespace {

// Offsets from SIGRTMIN.
constexpr int kTestSignalMenuItem = 3;
constexpr int kTestSignalReport = 4;
constexpr int kTestSignalDestroyMain = 5;

std::string item_label(GtkWidget* item) {
  if (GTK_IS_SEPARATOR_MENU_ITEM(item)) return "-";
  const char* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
  return label ? label : "";
}

GtkWidget* find_item(GtkWidget* shell, const std::string& label) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(shell));
  GtkWidget* found = nullptr;
  for (GList* l = children; l && !found; l = l->next) {
    auto* item = GTK_WIDGET(l->data);
    if (!GTK_IS_MENU_ITEM(item)) continue;
    if (item_label(item) == label) found = item;
    else if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)))
      found = find_item(sub, label);
  }
  g_list_free(children);
  return found;
}

int signal_pipe[2] = {-1, -1};

void on_signal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number - SIGRTMIN);
  (void)!::write(signal_pipe[1], &byte, 1);
  errno = saved;
}

gboolean activate_item(gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  const char* named = std::getenv("KOBU_TEST_MENU_ITEM");
  const std::string label = named && *named ? named : "Quit Kobu";
  auto* main = static_cast<GtkWebWindow*>(shell->window("main"));
  if (main && main->menu_bar()) {
    if (GtkWidget* item = find_item(main->menu_bar(), label)) gtk_menu_item_activate(GTK_MENU_ITEM(item));
  }
  return G_SOURCE_CONTINUE;
}

gboolean destroy_main(gpointer self) {
  if (Window* main = static_cast<GtkShell*>(self)->window("main")) main->destroy();
  return G_SOURCE_CONTINUE;
}

gboolean write_report(gpointer self) {
  write_test_report(*static_cast<GtkShell*>(self));
  return G_SOURCE_CONTINUE;
}

}  // namespace

void write_test_report(GtkShell& shell_ref) {
  GtkShell* shell = &shell_ref;
  const char* path = std::getenv("KOBU_TEST_REPORT");
  if (!path) return;
  nlohmann::json report = nlohmann::json::object();
  auto* main = static_cast<GtkWebWindow*>(shell->window("main"));
  report["window"] = main != nullptr;
  if (main) {
    report["title"] = gtk_window_get_title(GTK_WINDOW(main->native_window()));
    int width = 0, height = 0;
    gtk_widget_get_size_request(GTK_WIDGET(main->view()), &width, &height);
    report["viewMinSize"] = {width, height};
    nlohmann::json menus = nlohmann::json::array();
    if (main->menu_bar()) {
      GList* tops = gtk_container_get_children(GTK_CONTAINER(main->menu_bar()));
      for (GList* l = tops; l; l = l->next) {
        auto* top = GTK_WIDGET(l->data);
        nlohmann::json entry = {{"title", item_label(top)},
                                {"enabled", static_cast<bool>(gtk_widget_get_sensitive(top))},
                                {"items", nlohmann::json::array()}};
        if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(top))) {
          GList* items = gtk_container_get_children(GTK_CONTAINER(sub));
          for (GList* i = items; i; i = i->next) entry["items"].push_back(item_label(GTK_WIDGET(i->data)));
          g_list_free(items);
        }
        menus.push_back(entry);
      }
      g_list_free(tops);
    }
    report["menus"] = menus;
  }
  report["about"] = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l; l = l->next) {
    if (GTK_IS_ABOUT_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
      const char* name = gtk_about_dialog_get_program_name(GTK_ABOUT_DIALOG(l->data));
      report["about"] = name ? name : "";
      GdkPixbuf* logo = gtk_about_dialog_get_logo(GTK_ABOUT_DIALOG(l->data));
      report["aboutLogo"] = logo ? nlohmann::json{gdk_pixbuf_get_width(logo), gdk_pixbuf_get_height(logo)}
                                 : nlohmann::json();
    }
  }
  g_list_free(toplevels);
  std::string tmp = std::string(path) + ".tmp";
  {
    std::ofstream out(tmp);
    out << report.dump();
  }
  std::rename(tmp.c_str(), path);
}

namespace {

gboolean on_signal_pipe(gint fd, GIOCondition, gpointer self) {
  unsigned char bytes[64];
  const ssize_t n = ::read(fd, bytes, sizeof bytes);
  for (ssize_t i = 0; i < n; ++i) {
    switch (bytes[i]) {
      case kTestSignalMenuItem: activate_item(self); break;
      case kTestSignalReport: write_report(self); break;
      case kTestSignalDestroyMain: destroy_main(self); break;
      default: break;
    }
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

void install_test_hooks(GtkShell& shell) {
  if (!g_unix_open_pipe(signal_pipe, FD_CLOEXEC, nullptr)) return;
  g_unix_set_fd_nonblocking(signal_pipe[0], TRUE, nullptr);
  g_unix_set_fd_nonblocking(signal_pipe[1], TRUE, nullptr);
  g_unix_fd_add(signal_pipe[0], G_IO_IN, on_signal_pipe, &shell);
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int offset : {kTestSignalMenuItem, kTestSignalReport, kTestSignalDestroyMain}) {
    sigaction(SIGRTMIN + offset, &action, nullptr);
  }
}

}  // namespace kobu::shell::gtk
