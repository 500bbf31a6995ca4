// Cancel flags of the sends in flight, keyed by the caller's request id.
//
// The dispatcher calls register_send_on_arrival on the main thread as soon as a
// send_http_request call arrives, before it hands the call to a task, and passes the
// registration on to send_http_request (http_engine/send_args.h). A cancel that comes
// in before the task has started therefore finds the id and is not lost.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kobu::http_engine {

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

inline constexpr const char* kRegistryPoisoned = "Cancel registry lock poisoned";

class CancelRegistry {
 public:
  // Puts `flag` under `id`, replacing (without setting) any flag held there.
  // false when the lock is unusable.
  bool insert(const std::string& id, CancelFlag flag);
  // Removes whatever is under `id`; an absent id is no error. false when the lock is unusable.
  bool remove(const std::string& id);
  // Removes the entry under `id` only while it still holds `flag`.
  bool remove_if(const std::string& id, const CancelFlag& flag);
  // Sets the flag registered under `id`, if any. false when the lock is unusable.
  bool cancel(const std::string& id);

  // Marks the lock unusable, as if a holder had failed while holding it (tests only).
  void poison_for_test();
  bool poisoned() const { return poisoned_.load(); }

 private:
  template <typename Op>
  bool locked(Op&& op);

  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
  std::unordered_map<std::string, CancelFlag> map_;
};

// The process-wide registry, created on first use.
CancelRegistry& cancel_registry();

// One send's registration. Move-only. When it is dropped without being handed to
// send_http_request (the task failed to decode its arguments, say), it removes its own
// entry again, and only while the entry is still its own.
class ArrivalRegistration {
 public:
  ArrivalRegistration() = default;
  ArrivalRegistration(ArrivalRegistration&& other) noexcept;
  ArrivalRegistration& operator=(ArrivalRegistration&& other) noexcept;
  ArrivalRegistration(const ArrivalRegistration&) = delete;
  ArrivalRegistration& operator=(const ArrivalRegistration&) = delete;
  ~ArrivalRegistration();

  const std::string& id() const { return id_; }
  const CancelFlag& flag() const { return flag_; }
  // true when the registry's lock was unusable at registration; the send then answers
  // "Cancel registry lock poisoned" without sending.
  bool poisoned() const { return poisoned_; }
  bool valid() const { return static_cast<bool>(flag_) || poisoned_; }

  // Hands the entry over: the send removes it itself when its attempts are over.
  void release() { flag_.reset(); poisoned_ = false; id_.clear(); }

 private:
  friend ArrivalRegistration register_send_on_arrival(const std::string& request_id);
  std::string id_;
  CancelFlag flag_;
  bool poisoned_ = false;
};

// Creates an unset flag and registers it under `request_id`. Main thread, no waiting.
ArrivalRegistration register_send_on_arrival(const std::string& request_id);

}  // namespace kobu::http_engine
