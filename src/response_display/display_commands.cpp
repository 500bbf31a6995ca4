/*
 * Serves the display commands by rereading the whole file under the lock each time; nothing is
 * kept in memory between calls. The changing commands share one path: clear leftovers, read, apply
 * a change, and write back only if the change returns true. order lists keys from oldest to most
 * recent use and entries holds the records, so both are edited together. When a step throws, the
 * lock is poisoned: changing commands let the exception through, reading ones answer their
 * default.
 */
#include "src/response_display/display_commands.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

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
    remove_stale_temporary_files(*store_path);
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

std::string cut_text(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text is longer than limit, so text[limit] exists. With limit 4 and "abc€" (61 62 63 E2 82 AC),
  // byte 4 is 82, a continuation, so cut steps back to 3 and "abc" remains.
  std::size_t cut = limit;
  // Back over continuation bytes to the start of the character that byte belongs to.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  text += TRUNCATION_SUFFIX;
  return text;
}

std::string cut_stored_body(std::string body) { return cut_text(std::move(body), MAX_STORED_BODY_BYTES); }

ResponseDisplayEntry bounded_entry(ResponseDisplayEntry entry) {
  if (entry.error_message) entry.error_message = cut_text(std::move(*entry.error_message), MAX_STORED_TEXT_BYTES);
  if (!entry.response) return entry;
  StoredResponseInfo& response = *entry.response;
  response.body = cut_stored_body(std::move(response.body));
  std::vector<std::pair<std::string, std::string>> headers(std::make_move_iterator(response.headers.begin()),
                                                           std::make_move_iterator(response.headers.end()));
  // Sorting by name makes the choice of headers that fit independent of the order the container
  // yields them in.
  std::sort(headers.begin(), headers.end());
  response.headers.clear();
  const std::size_t suffix = std::char_traits<char>::length(TRUNCATION_SUFFIX);
  std::size_t left = MAX_STORED_HEADER_BYTES;
  for (auto& [name, value] : headers) {
    if (name.size() > MAX_DISPLAY_KEY_BYTES) continue;
    if (name.size() + value.size() <= left) {
      left -= name.size() + value.size();
      response.headers.emplace(std::move(name), std::move(value));
      continue;
    }
    // The suffix is 28 bytes: with 100 left and a 10-byte name the value is cut to at most 62, so
    // name, value and suffix fit in 100.
    if (left > name.size() + suffix) {
      std::string cut = cut_text(std::move(value), left - name.size() - suffix);
      response.headers.emplace(std::move(name), std::move(cut));
    }
    break;
  }
  return entry;
}

void promote_key(std::vector<std::string>& order, const std::string& key) {
  // key must not refer to an element of order, since erasing shifts the elements under it.
  std::erase(order, key);
  order.push_back(key);
}

CommandOutcome load_response_display_store(const std::filesystem::path* store_path, StoreLock& lock) {
  DisplayStore store;
  if (store_path != nullptr) {
    try {
      // The result is ignored: once poisoned, store stays empty, which is also the answer for an
      // unset path.
      lock.run([&] {
        remove_stale_temporary_files(*store_path);
        store = read_store(*store_path);
      });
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
        // The record can be moved out because store is a local copy read from the file.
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
    // Tested before the key length, so an empty entry removes a key of any length.
    if (entry.empty()) {
      remove_key(store, key);
      return true;
    }
    // No display key of the page is this long: such a key is not stored.
    if (key.size() > MAX_DISPLAY_KEY_BYTES) return false;
    promote_key(store.order, key);
    store.entries.insert_or_assign(key, bounded_entry(std::move(entry)));
    // The oldest go first: a 51st key drops order.front() and its record. The loop also trims a
    // file that already held more.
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
    // An unknown key must not enter order without a record; false also spares the write.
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
