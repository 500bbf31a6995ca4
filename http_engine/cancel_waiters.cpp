#include "http_engine/cancel_waiters.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace kobu::http_engine {
namespace {

struct Waiters {
  std::mutex mutex;
  std::vector<std::pair<const std::atomic<bool>*, Exchange*>> list;
};

Waiters& waiters() {
  static Waiters* w = new Waiters();  // never destroyed: sends may finish during exit
  return *w;
}

}  // namespace

CancelWaiter::CancelWaiter(const std::atomic<bool>* flag, Exchange* exchange) : flag_(flag), exchange_(exchange) {
  if (!flag_) return;
  Waiters& w = waiters();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.list.emplace_back(flag_, exchange_);
}

CancelWaiter::~CancelWaiter() {
  if (!flag_) return;
  Waiters& w = waiters();
  std::lock_guard<std::mutex> lock(w.mutex);
  auto it = std::find(w.list.begin(), w.list.end(), std::make_pair(flag_, exchange_));
  if (it == w.list.end()) return;
  *it = w.list.back();
  w.list.pop_back();
}

void wake_cancel_waiters(const std::atomic<bool>* flag) {
  Waiters& w = waiters();
  // Held while waking, so no exchange can go away meanwhile (its waiter unregisters first).
  std::lock_guard<std::mutex> lock(w.mutex);
  for (const auto& [f, exchange] : w.list) {
    if (f == flag) exchange->wake();
  }
}

}  // namespace kobu::http_engine
