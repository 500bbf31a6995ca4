// The start-up hook: fixes the two data-file paths, installs the application menu and
// the minimum size of the window "main".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "shell/app.h"

namespace kobu::host {

// The menu: "Kobu" (About, separator, "Quit Kobu") and "Edit" (Undo, Redo, separator,
// Cut, Copy, Paste, Select All).
shell::Menu app_menu();

// `dir`/`name`, or the temporary directory joined with `fallback` when `dir` is none.
std::filesystem::path data_file_path(const std::optional<std::filesystem::path>& dir,
                                     const char* name, const char* fallback);

// Returns the error text that fails the start-up (only a menu error does).
std::optional<std::string> setup_app(shell::App& app);

}  // namespace kobu::host
