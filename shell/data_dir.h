// Where the per-user application data directory lies on this platform.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kobu::shell {

// $XDG_DATA_HOME/<identifier> when that variable holds an absolute path, else
// $HOME/.local/share/<identifier>; none when neither can be used.
std::optional<std::filesystem::path> resolve_app_data_dir(const char* xdg_data_home,
                                                          const char* home,
                                                          std::string_view identifier);

}  // namespace kobu::shell
