/*
 * Keeps one process-wide user behind a mutex, read and replaced whole, so no id meets another
 * user's label.
 */
#include "src/request_log/log_user.h"

#include <atomic>
#include <mutex>

namespace kobu::request_log {
namespace {

struct Holder {
  std::mutex mutex;
  std::atomic<bool> poisoned{false};
  RequestLogUser user;
};

Holder& holder() {
  static Holder h;
  return h;
}

}  // namespace

RequestLogUser current_log_user() {
  Holder& h = holder();
  std::lock_guard<std::mutex> guard(h.mutex);
  if (h.poisoned.load()) return {};
  // Copying the strings may throw; from then on reads answer empty and replacements are dropped.
  try {
    return h.user;
  } catch (...) {
    h.poisoned.store(true);
    return {};
  }
}

void replace_log_user(RequestLogUser user) {
  Holder& h = holder();
  std::lock_guard<std::mutex> guard(h.mutex);
  if (h.poisoned.load()) return;
  h.user = std::move(user);  // moves cannot fail
}

}  // namespace kobu::request_log
