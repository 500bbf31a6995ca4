#include "src/response_display/display_commands.h"

#include <algorithm>

#include "src/response_display/display_file.h"

namespace kobu::response_display {
namespace {

void remove_key(DisplayStore& store, const std::string& key) {
  std::erase(store.order, key);
  store.entries.erase(key);
}

// The common start of the three changing commands, then `change` under the lock.
template <class Change>
CommandOutcome change_store(const std::filesystem::path* store_path, StoreLock& lock, Change&& change) {
  if (store_path == nullptr) return CommandOutcome::error(kPathNotInitialized);
  const bool ran = lock.run([&] {
    DisplayStore store = read_store(*store_path);
    if (change(store)) write_store(*store_path, store);
  });
  if (!ran) return CommandOutcome::error(kLockPoisoned);
  return CommandOutcome::null();
}

}  // namespace

StoreLock& store_lock() {
  static StoreLock lock;
  return lock;
}

std::string cut_stored_body(std::string body) {
  if (body.size() <= MAX_STORED_BODY_BYTES) return body;
  std::size_t cut = MAX_STORED_BODY_BYTES;
  // Back over continuation bytes to the start of the character that byte belongs to.
  while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
  body.resize(cut);
  body += TRUNCATION_SUFFIX;
  return body;
}

void promote_key(std::vector<std::string>& order, const std::string& key) {
  std::erase(order, key);
  order.push_back(key);
}

CommandOutcome load_response_display_store(const std::filesystem::path* store_path, StoreLock& lock) {
  DisplayStore store;
  if (store_path != nullptr) {
    try {
      lock.run([&] { store = read_store(*store_path); });
    } catch (...) {
      // The lock is poisoned now; a reading command still answers its default.
      store = DisplayStore{};
    }
  }
  return CommandOutcome::json(compact(snapshot_json(store.order, store.entries)));
}

CommandOutcome get_response_display(const std::filesystem::path* store_path, StoreLock& lock,
                                    const std::string& key) {
  std::optional<ResponseDisplayEntry> found;
  if (store_path != nullptr) {
    try {
      lock.run([&] {
        DisplayStore store = read_store(*store_path);
        auto it = store.entries.find(key);
        if (it != store.entries.end()) found = std::move(it->second);
      });
    } catch (...) {
      found.reset();
    }
  }
  if (!found) return CommandOutcome::null();
  return CommandOutcome::json(compact(to_json(*found)));
}

CommandOutcome set_response_display(const std::filesystem::path* store_path, StoreLock& lock,
                                    const std::string& key, ResponseDisplayEntry entry) {
  return change_store(store_path, lock, [&](DisplayStore& store) {
    if (entry.empty()) {
      remove_key(store, key);
      return true;
    }
    if (entry.response) entry.response->body = cut_stored_body(std::move(entry.response->body));
    promote_key(store.order, key);
    store.entries.insert_or_assign(key, std::move(entry));
    while (store.order.size() > MAX_DISPLAY_ENTRIES) {
      store.entries.erase(store.order.front());
      store.order.erase(store.order.begin());
    }
    return true;
  });
}

CommandOutcome touch_response_display(const std::filesystem::path* store_path, StoreLock& lock,
                                      const std::string& key) {
  return change_store(store_path, lock, [&](DisplayStore& store) {
    if (!store.entries.contains(key)) return false;
    promote_key(store.order, key);
    return true;
  });
}

CommandOutcome clear_response_display(const std::filesystem::path* store_path, StoreLock& lock,
                                      const std::string& key) {
  return change_store(store_path, lock, [&](DisplayStore& store) {
    remove_key(store, key);
    return true;
  });
}

}  // namespace kobu::response_display
