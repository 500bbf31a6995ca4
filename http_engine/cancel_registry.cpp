#include "http_engine/cancel_registry.h"

#include "http_engine/cancel_waiters.h"

namespace kobu::http_engine {

template <typename Op>
bool CancelRegistry::locked(Op&& op) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (poisoned_.load()) return false;
  try {
    op();
  } catch (...) {
    // A holder that fails mid-operation may leave the map half-changed.
    poisoned_.store(true);
    return false;
  }
  return true;
}

bool CancelRegistry::insert(const std::string& id, CancelFlag flag) {
  return locked([&] { map_[id] = std::move(flag); });
}

bool CancelRegistry::remove(const std::string& id) {
  return locked([&] { map_.erase(id); });
}

bool CancelRegistry::remove_if(const std::string& id, const CancelFlag& flag) {
  return locked([&] {
    auto it = map_.find(id);
    if (it != map_.end() && it->second == flag) map_.erase(it);
  });
}

bool CancelRegistry::cancel(const std::string& id) {
  CancelFlag set;
  bool ok = locked([&] {
    auto it = map_.find(id);
    if (it != map_.end()) {
      it->second->store(true);
      set = it->second;
    }
  });
  // Outside the lock: the send waiting for its head wakes now rather than at its next poll.
  if (set) wake_cancel_waiters(set.get());
  return ok;
}

void CancelRegistry::poison_for_test() {
  std::lock_guard<std::mutex> lock(mutex_);
  poisoned_.store(true);
}

CancelRegistry& cancel_registry() {
  // Never destroyed: sends may still be finishing while the process exits.
  static CancelRegistry* registry = new CancelRegistry();
  return *registry;
}

ArrivalRegistration::ArrivalRegistration(ArrivalRegistration&& other) noexcept
    : id_(std::move(other.id_)), flag_(std::move(other.flag_)), poisoned_(other.poisoned_) {
  other.release();
}

ArrivalRegistration& ArrivalRegistration::operator=(ArrivalRegistration&& other) noexcept {
  if (this != &other) {
    if (flag_) cancel_registry().remove_if(id_, flag_);
    id_ = std::move(other.id_);
    flag_ = std::move(other.flag_);
    poisoned_ = other.poisoned_;
    other.release();
  }
  return *this;
}

ArrivalRegistration::~ArrivalRegistration() {
  if (flag_) cancel_registry().remove_if(id_, flag_);
}

ArrivalRegistration register_send_on_arrival(const std::string& request_id) {
  ArrivalRegistration reg;
  reg.id_ = request_id;
  auto flag = std::make_shared<std::atomic<bool>>(false);
  if (cancel_registry().insert(request_id, flag)) {
    reg.flag_ = std::move(flag);
  } else {
    reg.poisoned_ = true;
  }
  return reg;
}

}  // namespace kobu::http_engine
