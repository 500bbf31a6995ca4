#include "host/handle_run_event.h"

namespace kobu::host {

void handle_run_event(shell::App& app, const shell::RunEvent& event) {
  if (event.kind != shell::RunEvent::Kind::ExitRequested) return;
  if (event.exit_code) return;
  // Raised right after the last window was destroyed: stay alive until "Quit Kobu".
  if (event.prevent_exit) event.prevent_exit();
  if (shell::Window* main = app.window("main")) main->request_close();
}

}  // namespace kobu::host
