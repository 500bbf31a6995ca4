/*
 * Starts xdg-open for one target, or asks the file manager over the session bus to show files. The
 * second falls back to the first: when the bus or the call fails, it opens the folder of the first
 * path, after asking may_open about it. Both return nullopt on success and otherwise a text that
 * says what went wrong.
 */
#include "shell/plugins/system_open.h"

#include <gio/gio.h>

#include <filesystem>

#include "config/permissions.h"
#include "shell/plugins/path_ops.h"

namespace kobu::plugins {

std::optional<std::string> open_with_system(const std::string& target) {
  if (target.empty()) return "Nothing to open";
  // The handler would see the text only up to a NUL, not what was judged.
  if (target.find('\0') != std::string::npos) return "Refusing to open " + target.substr(0, target.find('\0'));
  // No shell in between: the target is one argument, and never an option.
  if (target[0] == '-') return "Refusing to open " + target;
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(target.c_str()), nullptr};
  GError* error = nullptr;
  // Success means only that the process was started; what xdg-open does afterwards, its exit
  // status included, is not seen here.
  gboolean started = g_spawn_async(
      nullptr, argv, nullptr,
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                               G_SPAWN_STDERR_TO_DEV_NULL),
      nullptr, nullptr, nullptr, &error);
  if (!started) {
    std::string text = "Failed to open " + target + ": " + (error ? error->message : "");
    if (error) g_error_free(error);
    return text;
  }
  return std::nullopt;
}

std::optional<std::string> reveal_in_file_manager(const std::vector<std::string>& paths,
                                                  const std::function<bool(const std::string&)>& may_open) {
  if (paths.empty()) return "No path to reveal";
  GVariantBuilder uris;
  g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
  for (const std::string& path : paths) {
    std::error_code ec;
    // One missing path fails the whole request before anything is sent.
    if (!std::filesystem::exists(path, ec)) return "Path does not exist: " + path;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri) return "Not a local path: " + path;
    g_variant_builder_add(&uris, "s", uri);
    g_free(uri);
  }
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus) {
    // The message takes over the contents of the builder. The call blocks for at most 5000 ms, and
    // a timeout ends in the fallback below.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    g_object_unref(bus);
    if (reply) {
      g_variant_unref(reply);
      return std::nullopt;
    }
  } else {
    // No message consumed the builder, so it is freed here.
    g_variant_builder_clear(&uris);
  }
  if (error) g_error_free(error);
  const std::string folder = dirname_of(paths.front());
  if (!may_open(folder)) return config::open_path_refusal(folder);
  return open_with_system(folder);
}

}  // namespace kobu::plugins
