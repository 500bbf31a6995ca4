// Handing addresses and files to the desktop: the default handler (xdg-open) and the
// file manager (org.freedesktop.FileManager1).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kobu::plugins {

// Starts the system handler for a URL or a path. The error text, or nullopt.
std::optional<std::string> open_with_system(const std::string& target);

// Shows the files selected in the file manager; when no file manager answers on the
// session bus, opens the folder of the first one instead, when `may_open` admits it.
std::optional<std::string> reveal_in_file_manager(const std::vector<std::string>& paths,
                                                  const std::function<bool(const std::string&)>& may_open);

}  // namespace kobu::plugins
