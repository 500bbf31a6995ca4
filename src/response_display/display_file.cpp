/*
 * Keeps one day's display records in a private file and clears away temporary files that
 * interrupted writes left beside it. Reading checks the bytes as UTF-8, parses and decodes them,
 * then compares the stored day with today's key; a text that fails a step yields a fresh store.
 * Writing turns the whole store into compact JSON and replaces the file.
 */
#include "src/response_display/display_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <mutex>
#include <set>

#include "base/data_paths.h"

namespace kobu::response_display {

std::string today_key() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
  return buf;
}

DisplayStore fresh_store() { return DisplayStore{today_key(), {}, {}}; }

DisplayStore read_store(const std::filesystem::path& path) {
  const auto text = base::read_private_file(path);
  // The bytes are checked before parsing, so a file with ill-formed UTF-8 counts as absent rather
  // than partly readable.
  if (!text || !typed_json::is_valid_utf8(*text)) return fresh_store();
  DisplayStore store;
  try {
    // Repeated keys are kept in the tree so that Record::finish can refuse a repeated field;
    // merging them first would hide it.
    store = typed_json::read<DisplayStore>(typed_json::parse(*text, typed_json::Duplicates::keep));
  } catch (const typed_json::Error&) {
    return fresh_store();
  }
  if (store.day != today_key()) return fresh_store();
  return store;
}

void write_store(const std::filesystem::path& path, const DisplayStore& store) {
  base::create_private_parents(path);
  (void)base::replace_private_file(path, compact(to_json(store)));
}

namespace {

// The names host::replace_private_file gives its temporary files: the file's name, a dot
// and six letters or digits.
bool temporary_name_of(const std::string& name, const std::string& file_name) {
  // The size test comes first so that the index of the dot is in range. For the 12-character
  // "display.json", "display.json.a1B2c3" has 19: the dot is at 12 and the loop checks 13 to 18.
  if (name.size() != file_name.size() + 7 || name.compare(0, file_name.size(), file_name) != 0 ||
      name[file_name.size()] != '.') {
    return false;
  }
  for (std::size_t i = file_name.size() + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

void remove_stale_temporary_files(const std::filesystem::path& path) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> swept;
  {
    std::lock_guard<std::mutex> guard(mutex);
    // The path is recorded before the sweep, so a sweep that fails is not tried again in this run.
    // The lock covers only the set, not the directory walk.
    if (!swept.insert(path).second) return;
  }
  const std::string file_name = path.filename().string();
  // A bare file name has an empty parent, which directory_iterator could not open, so the current
  // directory stands in.
  const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code ec;
  const std::time_t now = std::time(nullptr);
  // Error codes, not exceptions: a failure here must not poison the store lock.
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (!temporary_name_of(name, file_name)) continue;
    struct stat st {};
    // Only our own regular files, never through a link.
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
    // A file modified 59 seconds before the sweep began stays and one of 60 goes; a modification
    // time in the future gives a negative age and also stays.
    if (now - st.st_mtime < 60) continue;
    ::unlink(entry.path().c_str());
  }
}

}  // namespace kobu::response_display
