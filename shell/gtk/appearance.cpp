/*
 * Sets the application's name, icons and light or dark widgets. The colour scheme takes two steps:
 * prepare_color_scheme() may load the settings backend early on a worker thread, and
 * follow_color_scheme() joins that thread before it reads the setting and listens for changes. The
 * thread lives in one static slot that both reach through preparation().
 */
#include "shell/gtk/appearance.h"

#include <cstring>
#include <thread>

namespace kobu::shell::gtk {

namespace {

GdkPixbuf* decode_png(const std::string& bytes) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return nullptr;
  GdkPixbuf* pixbuf = nullptr;
  const bool written =
      gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(),
                              nullptr);
  // Closing comes first in the condition so that the loader is closed even after a failed write.
  // The pixbuf belongs to the loader, hence the extra reference before the loader is released; the
  // caller drops it.
  if (gdk_pixbuf_loader_close(loader, nullptr) && written) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf) g_object_ref(pixbuf);
  }
  g_object_unref(loader);
  return pixbuf;
}

GdkPixbuf* compiled_in_icon(const ShellContext& context) {
  if (context.icon_rgba.empty() || context.icon_width <= 0 || context.icon_height <= 0) {
    return nullptr;
  }
  // g_bytes_new copies the pixels and the pixbuf holds its own reference to the copy, so the icon
  // does not depend on the context's lifetime. Rows are packed at four bytes a pixel, 128 bytes
  // for a width of 32, so icon_rgba must hold width * height * 4 bytes.
  GBytes* pixels = g_bytes_new(context.icon_rgba.data(), context.icon_rgba.size());
  GdkPixbuf* icon = gdk_pixbuf_new_from_bytes(pixels, GDK_COLORSPACE_RGB, TRUE, 8,
                                              context.icon_width, context.icon_height,
                                              context.icon_width * 4);
  g_bytes_unref(pixels);
  return icon;
}

// GSettings' "color-scheme": "prefer-dark", "prefer-light" or "default" (light).
void apply_color_scheme(GSettings* settings) {
  gchar* scheme = g_settings_get_string(settings, "color-scheme");
  const gboolean dark = scheme && std::strcmp(scheme, "prefer-dark") == 0;
  g_free(scheme);
  GtkSettings* gtk = gtk_settings_get_default();
  gboolean current = FALSE;
  g_object_get(gtk, "gtk-application-prefer-dark-theme", &current, nullptr);
  // Each change reloads the whole theme.
  if (current != dark) g_object_set(gtk, "gtk-application-prefer-dark-theme", dark, nullptr);
}

const char* const kInterfaceSchema = "org.gnome.desktop.interface";

// g_settings_new aborts the process when the schema is not installed, and so does reading a
// missing key, so both are looked up beforehand.
bool has_color_scheme() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema =
      source ? g_settings_schema_source_lookup(source, kInterfaceSchema, TRUE) : nullptr;
  if (!schema) return false;
  const bool has_key = g_settings_schema_has_key(schema, "color-scheme");
  g_settings_schema_unref(schema);
  return has_key;
}

// A started thread must be joined before the static is destroyed at exit, as destroying a joinable
// std::thread calls std::terminate. follow_color_scheme() does that join.
std::thread& preparation() {
  static std::thread thread;
  return thread;
}

}  // namespace

void set_display_name(const ShellContext& context) {
  g_set_prgname(context.display_name.c_str());
  g_set_application_name(context.display_name.c_str());
  gdk_set_program_class(context.display_name.c_str());
}

GdkPixbuf* install_window_icons(const ShellContext& context) {
  GdkPixbuf* logo = nullptr;
  if (context.assets) {
    AssetResponse file = context.assets("/logo.png");
    if (file.found && file.media_type == "image/png") logo = decode_png(file.bytes);
  }
  if (!logo) {
    if (GdkPixbuf* icon = compiled_in_icon(context)) {
      gtk_window_set_default_icon(icon);
      g_object_unref(icon);
    }
    return nullptr;
  }
  GList* icons = nullptr;
  // Several sizes let the desktop take a close match instead of scaling one image itself. GTK
  // keeps its own references, so the list and its pixbufs are freed right after.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icons = g_list_append(icons, gdk_pixbuf_scale_simple(logo, size, size, GDK_INTERP_BILINEAR));
  }
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
  GdkPixbuf* about = gdk_pixbuf_scale_simple(logo, 128, 128, GDK_INTERP_BILINEAR);
  g_object_unref(logo);
  return about;
}

void prepare_color_scheme() {
  // A thread stays joinable after its work is done, so a repeated call before the join starts no
  // second one.
  if (preparation().joinable()) return;
  preparation() = std::thread([] {
    // The default backend, once made, stays for the process.
    if (has_color_scheme()) g_object_unref(g_settings_new(kInterfaceSchema));
  });
}

void follow_color_scheme() {
  if (preparation().joinable()) preparation().join();
  if (!has_color_scheme()) return;
  // Lives as long as the process: it keeps the preference followed.
  GSettings* settings = g_settings_new(kInterfaceSchema);
  // Applies the present value at once instead of waiting for a change.
  apply_color_scheme(settings);
  g_signal_connect(settings, "changed::color-scheme",
                   G_CALLBACK(+[](GSettings* s, gchar*, gpointer) { apply_color_scheme(s); }),
                   nullptr);
}

}  // namespace kobu::shell::gtk
