// Exchanges waiting for a response head, by the cancel flag they watch, so that a cancel
// wakes its send at once instead of at the send's next 25 ms look at the flag.
#pragma once

#include <atomic>

#include "http_engine/http_client.h"

namespace kobu::http_engine {

// Registers `exchange` under `flag` for its lifetime; nothing when `flag` is null.
class CancelWaiter {
 public:
  CancelWaiter(const std::atomic<bool>* flag, Exchange* exchange);
  ~CancelWaiter();
  CancelWaiter(const CancelWaiter&) = delete;
  CancelWaiter& operator=(const CancelWaiter&) = delete;

 private:
  const std::atomic<bool>* flag_;
  Exchange* exchange_;
};

// Wakes every exchange waiting under `flag` (after the flag was set).
void wake_cancel_waiters(const std::atomic<bool>* flag);

}  // namespace kobu::http_engine
