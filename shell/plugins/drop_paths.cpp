#include "shell/plugins/drop_paths.h"

#include <glib.h>

namespace kobu::plugins {

std::vector<std::string> paths_from_uri_list(const std::string& uri_list) {
  std::vector<std::string> paths;
  gchar** uris = g_uri_list_extract_uris(uri_list.c_str());
  for (gchar** u = uris; u && *u; ++u) {
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(*u, &host, nullptr);
    // A file on another machine is not a local path.
    bool local = !host || !*host || g_strcmp0(host, "localhost") == 0;
    if (path && local) paths.emplace_back(path);
    g_free(path);
    g_free(host);
  }
  g_strfreev(uris);
  return paths;
}

}  // namespace kobu::plugins
