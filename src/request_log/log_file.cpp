#include "src/request_log/log_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "base/data_paths.h"
#include "src/typed_json/compact_writer.h"

namespace kobu::request_log {

void append_request_log(RequestLogEntry entry) {
  const std::filesystem::path* path = base::log_path();
  if (path == nullptr) return;
  append_request_log_at(*path, entry);
}

void append_request_log_at(const std::filesystem::path& path, const RequestLogEntry& entry) {
  base::create_private_parents(path);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > MAX_REQUEST_LOG_BYTES) {
    ::unlink(path.c_str());
  }
  std::string line;
  try {
    line = typed_json::write_compact(to_json(entry));
  } catch (...) {
    return;
  }
  line += '\n';
  (void)base::append_private_file(path, line);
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
