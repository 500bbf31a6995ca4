/*
 * Holds two process-wide path cells and does the file I/O on whatever path a caller passes in; the
 * I/O functions never consult the cells themselves. Reading and appending open the final name
 * without following a symbolic link, then check the opened descriptor before using it. Replacing
 * never opens the old file: it fills a temporary sibling and renames that into place. Failures
 * come back as an empty optional, false or -1, not as error details.
 */
#include "base/data_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace kobu::base {
namespace {

std::atomic<const std::filesystem::path*> g_log_path{nullptr};
std::atomic<const std::filesystem::path*> g_store_path{nullptr};

// The winning path is never freed or changed, so pointers handed out by the getters stay valid
// until the process ends. A losing call deletes only its own copy.
bool set_once(std::atomic<const std::filesystem::path*>& cell, std::filesystem::path path) {
  auto* fresh = new std::filesystem::path(std::move(path));
  const std::filesystem::path* expected = nullptr;
  if (cell.compare_exchange_strong(expected, fresh)) return true;
  delete fresh;
  return false;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may accept only part: if 4096 of 10000 bytes go out, the next pass offers the
    // remaining 5904.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Checks the descriptor, not the name, so the file examined is the very one used afterwards, even
// if the name is swapped meanwhile.
bool owned_regular(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

bool set_log_path(std::filesystem::path path) { return set_once(g_log_path, std::move(path)); }
bool set_store_path(std::filesystem::path path) { return set_once(g_store_path, std::move(path)); }
const std::filesystem::path* log_path() { return g_log_path.load(); }
const std::filesystem::path* store_path() { return g_store_path.load(); }

void create_private_parents(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> missing;
  for (auto dir = file.parent_path(); !dir.empty() && dir != dir.parent_path(); dir = dir.parent_path()) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) break;
    missing.push_back(dir);
  }
  // Collected deepest first, so created in reverse: with only /a present, /a/b/c/f gives /a/b/c,
  // /a/b, and /a/b must be made first. EEXIST is tolerated because another process may have just
  // made the directory.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

std::optional<std::string> read_private_file(const std::filesystem::path& file) {
  // O_NONBLOCK: a FIFO planted under the name must not hold the open (and the main
  // thread) until someone writes to it; the regular-file check below then refuses it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> result;
  if (owned_regular(fd)) {
    std::string text;
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        text.clear();
        break;
      }
      if (n == 0) {
        // Set only at end of file, so a read error yields none, never partial text; an empty file
        // yields an empty string.
        result = std::move(text);
        break;
      }
      text.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return result;
}

bool replace_private_file(const std::filesystem::path& file, std::string_view contents) {
  std::string temp = file.string() + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // 0600, never an existing file
  if (fd < 0) return false;
  bool ok = write_all(fd, contents) && ::fsync(fd) == 0;
  // Close comes first in the expression so the descriptor is released even after a failed write.
  ok = (::close(fd) == 0) && ok;
  // rename replaces a symbolic link itself and never writes through it.
  if (ok && ::rename(temp.c_str(), file.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

int open_private_append(const std::filesystem::path& file) {
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (!owned_regular(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool append_private_file(const std::filesystem::path& file, std::string_view bytes) {
  const int fd = open_private_append(file);
  if (fd < 0) return false;
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  ::close(fd);
  return n == static_cast<ssize_t>(bytes.size());
}

}  // namespace kobu::base
