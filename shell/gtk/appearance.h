// How the desktop shows the application: its name, its icon, and the light or dark look
// of its own widgets (the menu bar), which follows the system's preference.
#pragma once

#include <gtk/gtk.h>

#include "shell/app.h"

namespace kobu::shell::gtk {

// The name the desktop shows (window class, About panel, task switchers).
void set_display_name(const ShellContext& context);

// The logo of the embedded files as every window's icon; the compiled-in icon when the
// logo cannot be read. Returns the logo at About-panel size (owned by the caller), or
// null.
GdkPixbuf* install_window_icons(const ShellContext& context);

// Starts loading the settings backend on a thread of its own (it loads GIO's modules,
// which takes a while); follow_color_scheme() waits for it.
void prepare_color_scheme();

// Dark widgets while the system prefers a dark look, from now on. Main thread.
void follow_color_scheme();

}  // namespace kobu::shell::gtk
