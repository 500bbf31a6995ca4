// Keeps the process alive when its last window goes away; an exit with a code proceeds.
#pragma once

#include "shell/app.h"

namespace kobu::host {

void handle_run_event(shell::App& app, const shell::RunEvent& event);

}  // namespace kobu::host
