#include "src/request_log/log_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string_view>

#include "base/data_paths.h"

namespace kobu::request_log {
namespace {

// The file stays open between entries, so an entry costs one lstat (for the size, and
// for whether the name still leads to the file we hold) and one write of its line.
struct OpenLog {
  std::mutex mutex;
  std::string path;  // the name the descriptor was opened under
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
};

OpenLog& open_log() {
  static OpenLog* log = new OpenLog();  // never destroyed: sends may log during exit
  return *log;
}

void close_locked(OpenLog& log) {
  if (log.fd >= 0) ::close(log.fd);
  log.fd = -1;
  log.path.clear();
}

}  // namespace

void append_request_log(RequestLogEntry entry) {
  const std::filesystem::path* path = base::log_path();
  if (path == nullptr) return;
  append_request_log_at(*path, entry);
}

void append_request_log_at(const std::filesystem::path& path, const RequestLogEntry& entry) {
  std::string line;
  try {
    line = log_line(entry);
    line += '\n';
  } catch (...) {
    return;
  }
  OpenLog& log = open_log();
  std::lock_guard<std::mutex> lock(log.mutex);
  struct stat st {};
  bool present = ::lstat(path.c_str(), &st) == 0;
  if (present && static_cast<std::uintmax_t>(st.st_size) > MAX_REQUEST_LOG_BYTES) {
    ::unlink(path.c_str());
    present = false;
  }
  // A file deleted, replaced or turned into a link since is opened (and checked) anew.
  const bool same = log.fd >= 0 && present && log.path == path.native() && S_ISREG(st.st_mode) &&
                    st.st_dev == log.dev && st.st_ino == log.ino && st.st_uid == ::geteuid();
  if (!same) {
    close_locked(log);
    base::create_private_parents(path);
    const int fd = base::open_private_append(path);
    if (fd < 0) return;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
      ::close(fd);
      return;
    }
    log.fd = fd;
    log.path = path.native();
    log.dev = opened.st_dev;
    log.ino = opened.st_ino;
  }
  // One write of the whole line to a file opened for appending.
  (void)!::write(log.fd, line.data(), line.size());
}

void release_request_log_file() {
  OpenLog& log = open_log();
  std::lock_guard<std::mutex> lock(log.mutex);
  close_locked(log);
}

std::vector<RequestLogEntry> read_request_logs(const std::filesystem::path* path, std::uint64_t count) {
  std::vector<RequestLogEntry> entries;
  if (path == nullptr || count == 0) return entries;
  const auto text = base::read_private_file(*path);
  if (!text) return entries;
  std::vector<std::string_view> lines;
  std::string_view rest(*text);
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  // The newest readable entries are the last ones: read from the end until enough are found.
  // A line that is not UTF-8 (a write cut inside a character) is unreadable like any other.
  for (auto it = lines.rbegin(); it != lines.rend() && entries.size() < count; ++it) {
    if (!typed_json::is_valid_utf8(*it)) continue;
    try {
      entries.push_back(typed_json::read<RequestLogEntry>(typed_json::parse(*it)));
    } catch (const typed_json::Error&) {
      // An unreadable line is skipped.
    }
  }
  return entries;
}

}  // namespace kobu::request_log
