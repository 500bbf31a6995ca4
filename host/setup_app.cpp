/*
 * Prepares the application once the shell hands it over: data-file paths first, then the menu,
 * then the main window's minimum size. A menu error stops the sequence and is returned to the
 * shell, while a missing main window is passed over.
 */
#include "host/setup_app.h"

#include <system_error>

#include "base/data_paths.h"

namespace kobu::host {

shell::Menu app_menu() {
  using shell::MenuItemKind;
  shell::Menu menu;
  menu.submenus.push_back({"Kobu",
                           true,
                           {{MenuItemKind::About, ""},
                            {MenuItemKind::Separator, ""},
                            {MenuItemKind::Quit, "Quit Kobu"}}});
  menu.submenus.push_back({"Edit",
                           true,
                           {{MenuItemKind::Undo, ""},
                            {MenuItemKind::Redo, ""},
                            {MenuItemKind::Separator, ""},
                            {MenuItemKind::Cut, ""},
                            {MenuItemKind::Copy, ""},
                            {MenuItemKind::Paste, ""},
                            {MenuItemKind::SelectAll, ""}}});
  return menu;
}

// A directory "/data" and name "a.json" give "/data/a.json". Without a directory the fallback name
// is used, and "/tmp" stands in when the system's temporary directory cannot be determined; the
// error_code overload keeps that from throwing.
std::filesystem::path data_file_path(const std::optional<std::filesystem::path>& dir,
                                     const char* name, const char* fallback) {
  if (dir) return *dir / name;
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  return temp / fallback;
}

std::optional<std::string> setup_app(shell::App& app) {
  // Each path resolves the directory on its own; a path found already set is dropped.
  base::set_log_path(data_file_path(app.app_data_dir(), base::kLogFileName, base::kLogFallbackName));
  // Command contexts obtain both paths from base, so they are set before anything here can fail.
  base::set_store_path(data_file_path(app.app_data_dir(), base::kStoreFileName, base::kStoreFallbackName));

  if (auto error = app.set_app_menu(app_menu())) return error;

  if (shell::Window* main = app.window("main")) {
    main->set_min_size({1280, 800});  // a failure is of no consequence
  }
  return std::nullopt;
}

}  // namespace kobu::host
