/*
 * Carries out the commands that read the request log, clear it and set its user. Each returns a
 * CommandOutcome: JSON for the list, null for success without a value, an error text when the file
 * cannot be removed.
 */
#include "src/request_log/log_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "src/request_log/log_file.h"
#include "src/typed_json/compact_writer.h"
#include "src/request_log/log_user.h"

namespace kobu::request_log {

CommandOutcome get_request_logs(const std::filesystem::path* log_path, std::optional<std::uint64_t> limit) {
  // A limit of 5000 becomes 2000, no limit becomes 100, and 0 stays 0.
  const std::uint64_t count = limit ? std::min(*limit, MAX_REQUEST_LOG_LIMIT) : DEFAULT_REQUEST_LOG_LIMIT;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const RequestLogEntry& e : read_request_logs(log_path, count)) list.push_back(to_json(e));
  return CommandOutcome::json(typed_json::write_compact(list));
}

CommandOutcome clear_request_logs(const std::filesystem::path* log_path) {
  if (log_path == nullptr) return CommandOutcome::null();
  struct stat st {};
  // lstat looks at the entry itself, as unlink does; when it fails, there is nothing to clear and
  // the command succeeds.
  if (::lstat(log_path->c_str(), &st) != 0) return CommandOutcome::null();
  if (::unlink(log_path->c_str()) != 0) {
    const int err = errno;
    return CommandOutcome::error(std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")");
  }
  // A descriptor still open on the removed file would take writes that no path leads to.
  release_request_log_file();
  return CommandOutcome::null();
}

CommandOutcome set_request_log_user(std::optional<std::string> user_id, std::optional<std::string> user_label) {
  replace_log_user(RequestLogUser{std::move(user_id), std::move(user_label)});
  return CommandOutcome::null();
}

}  // namespace kobu::request_log
