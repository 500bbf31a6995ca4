// Assembles the shell with its plug-ins, builds the start-up context on a thread of its
// own and runs the event loop until the process ends.
#pragma once

#include <functional>
#include <string>

namespace kobu::host {

[[noreturn]] void run(int argc, char** argv);

// Runs `work` on a new thread with an 8 MiB stack and waits for it. false when the
// thread cannot be created.
bool run_on_context_thread(const std::function<void()>& work);

}  // namespace kobu::host
