/*
 * Picks the data directory from the values passed in, without reading the environment or creating
 * anything on disk.
 */
#include "shell/data_dir.h"

namespace kobu::shell {

std::optional<std::filesystem::path> resolve_app_data_dir(const char* xdg_data_home,
                                                          const char* home,
                                                          std::string_view identifier) {
  // Without an identifier the path would name the data directory all applications share.
  if (identifier.empty()) return std::nullopt;
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdg_data_home && xdg_data_home[0] == '/') {
    return std::filesystem::path(xdg_data_home) / identifier;
  }
  if (home && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / identifier;
  }
  return std::nullopt;
}

}  // namespace kobu::shell
