// The five display store commands over the file at STORE_PATH, and the store lock.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "base/command_outcome.h"
#include "src/response_display/display_records.h"

namespace kobu::response_display {

inline constexpr std::size_t MAX_DISPLAY_ENTRIES = 50;
inline constexpr std::size_t MAX_STORED_BODY_BYTES = 48000;
inline constexpr const char* TRUNCATION_SUFFIX = "\n\xE2\x80\xA6 [truncated for storage]";
// A hostile server can answer with hundreds of kilobytes of headers or error text: these
// bound what one entry keeps, so the file that every command rereads stays small.
inline constexpr std::size_t MAX_STORED_TEXT_BYTES = 64 * 1024;    // the error text
inline constexpr std::size_t MAX_STORED_HEADER_BYTES = 64 * 1024;  // names and values together
inline constexpr std::size_t MAX_DISPLAY_KEY_BYTES = 1024;         // display keys, header names
inline constexpr const char* kPathNotInitialized = "Response display store path not initialized";
inline constexpr const char* kLockPoisoned = "Response display store lock poisoned";

// A lock held across each read-modify-write of the file. A failure that escapes while
// it is held leaves it poisoned for the rest of the run.
class StoreLock {
 public:
  // Runs `op` under the lock; false (without running it) once poisoned.
  template <class Op>
  bool run(Op&& op) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (poisoned_.load()) return false;
    try {
      op();
    } catch (...) {
      poisoned_.store(true);
      throw;
    }
    return true;
  }
  bool poisoned() const { return poisoned_.load(); }

 private:
  std::mutex mutex_;
  std::atomic<bool> poisoned_{false};
};

// The process-wide STORE_LOCK.
StoreLock& store_lock();

// The body cut to at most 48,000 bytes on a character boundary, plus the suffix;
// a body of at most 48,000 bytes unchanged.
std::string cut_stored_body(std::string body);

// `text` cut to at most `limit` bytes on a character boundary, plus the suffix; a text
// of at most `limit` bytes unchanged.
std::string cut_text(std::string text, std::size_t limit);

// The entry as it is stored: body, error text and headers within their limits (headers
// by name, a name longer than MAX_DISPLAY_KEY_BYTES dropped, the value that does not fit
// cut and every later header dropped).
ResponseDisplayEntry bounded_entry(ResponseDisplayEntry entry);

// Moves `key` to the most recent end: every occurrence removed, one appended.
void promote_key(std::vector<std::string>& order, const std::string& key);

// `store_path` is STORE_PATH (nullptr while unset).
CommandOutcome load_response_display_store(const std::filesystem::path* store_path, StoreLock& lock);
CommandOutcome get_response_display(const std::filesystem::path* store_path, StoreLock& lock,
                                    const std::string& key);
CommandOutcome set_response_display(const std::filesystem::path* store_path, StoreLock& lock,
                                    const std::string& key, ResponseDisplayEntry entry);
CommandOutcome touch_response_display(const std::filesystem::path* store_path, StoreLock& lock,
                                      const std::string& key);
CommandOutcome clear_response_display(const std::filesystem::path* store_path, StoreLock& lock,
                                      const std::string& key);

}  // namespace kobu::response_display
