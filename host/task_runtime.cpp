#include "host/task_runtime.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace kobu::host {
namespace {

constexpr auto kIdleLifetime = std::chrono::seconds(30);

class Runtime {
 public:
  void spawn(std::function<void()> task) {
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.push_back(std::move(task));
    if (idle_ >= queue_.size()) {
      // Woken after the lock is let go, so the worker need not wait for it again.
      lock.unlock();
      ready_.notify_one();
      return;
    }
    ++workers_;
    lock.unlock();
    try {
      // Detached: the runtime lives as long as the process, and exit never waits for it.
      std::thread([this] { work(); }).detach();
    } catch (const std::system_error&) {
      // No thread now: the task stays queued for the next worker that starts.
      std::lock_guard<std::mutex> relock(mutex_);
      --workers_;
    }
  }

 private:
  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (queue_.empty()) {
        ++idle_;
        const bool woke = ready_.wait_for(lock, kIdleLifetime, [this] { return !queue_.empty(); });
        --idle_;
        if (!woke) {
          --workers_;
          return;
        }
      }
      std::function<void()> task = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      try {
        task();
      } catch (...) {
      }
      task = nullptr;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  std::size_t idle_ = 0;
  std::size_t workers_ = 0;
};

Runtime& runtime() {
  static Runtime* r = new Runtime();  // never destroyed: workers may outlive main
  return *r;
}

}  // namespace

void spawn_task(std::function<void()> task) { runtime().spawn(std::move(task)); }

}  // namespace kobu::host
