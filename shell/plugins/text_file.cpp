/*
 * Reads and writes whole regular files through a descriptor obtained by walking the path one
 * directory at a time. open_without_links does the walk, open_regular adds the file-type check on
 * top, and the read and write functions work on the resulting descriptor alone, without looking
 * the path up again.
 */
#include "shell/plugins/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kobu::plugins {

namespace {

// Sole owner of a descriptor, closed on every return path; -1 means none. Two owners would close
// the same number twice, so copying is off.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

std::string failure(const char* what, const std::string& shown, const char* error = nullptr) {
  return std::string("failed to ") + what + " file at path: " + shown + " with error: " +
         (error ? error : std::strerror(errno));
}

// Opens without waiting (a FIFO would block until its other end appears), then insists
// on a regular file: FIFOs, sockets and devices are refused.
int open_regular(const std::string& resolved, int flags, std::string& error, const std::string& shown) {
  int fd = open_without_links(resolved, flags | O_NONBLOCK);
  if (fd < 0) {
    error = failure("open", shown);
    return -1;
  }
  struct stat st {};
  // Judges the opened object itself, so what was checked is what gets read or written.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = failure("open", shown, "not a regular file");
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int open_without_links(const std::string& resolved, int flags, unsigned mode) {
  std::filesystem::path p(resolved);
  if (!p.is_absolute() || !p.has_filename()) {
    errno = EINVAL;
    return -1;
  }
  int dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  // Each directory is opened relative to the one before: for /a/b/c.txt that is a, then b, and
  // c.txt by the last openat. O_NOFOLLOW covers just the final component of a call, hence one call
  // per component.
  for (const auto& part : p.parent_path().relative_path()) {
    int next = ::openat(dir, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int saved = errno;
    ::close(dir);
    if (next < 0) {
      errno = saved;
      return -1;
    }
    dir = next;
  }
  int fd = ::openat(dir, p.filename().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  int saved = errno;
  ::close(dir);
  errno = saved;
  return fd;
}

TextRead read_text_at(const std::string& resolved, const std::string& shown) {
  TextRead out;
  Fd file(open_regular(resolved, O_RDONLY, out.error, shown));
  if (file.fd < 0) return out;
  std::string text;
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = failure("read", shown);
      return out;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  // Set only at end of file, so a failed read does not hand back part of the text; an empty file
  // gives an empty string, not none.
  out.text = std::move(text);
  return out;
}

std::optional<std::string> write_text_at(const std::string& resolved, const std::string& shown,
                                         const std::string& contents) {
  std::string error;
  Fd file(open_regular(resolved, O_WRONLY | O_CREAT, error, shown));
  if (file.fd < 0) return error;
  // Truncated here rather than with O_TRUNC, so that nothing is cut before the regular-file check.
  if (::ftruncate(file.fd, 0) != 0) return failure("write", shown);
  size_t written = 0;
  while (written < contents.size()) {
    ssize_t n = ::write(file.fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure("write", shown);
    written += static_cast<size_t>(n);
  }
  return std::nullopt;
}

}  // namespace kobu::plugins
