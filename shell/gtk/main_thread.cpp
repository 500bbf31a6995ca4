#include "shell/gtk/main_thread.h"

#include <glib.h>

#include <utility>

namespace kobu::shell::gtk {

void post_to_main(std::function<void()> work) {
  // Idle sources of one priority run in the order they were added, whichever thread
  // added them: channel messages and answers keep their order.
  auto* boxed = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace kobu::shell::gtk
