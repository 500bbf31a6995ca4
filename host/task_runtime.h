// The multi-threaded task runtime of the long commands. Tasks run on worker threads;
// handing one over never blocks the caller (the main thread). Workers are reused
// while idle and end after a while without work; any number of tasks run at once,
// so a long download never holds a send back.
#pragma once

#include <functional>

namespace kobu::host {

// Runs `task` on a worker thread. An exception escaping the task is swallowed.
void spawn_task(std::function<void()> task);

}  // namespace kobu::host
