// LOG_USER: the member named in later log entries, for this process only.
#pragma once

#include <optional>
#include <string>

namespace kobu::request_log {

struct RequestLogUser {
  std::optional<std::string> user_id;
  std::optional<std::string> user_label;
};

// A copy of the current user; both absent when the holder is unusable.
RequestLogUser current_log_user();
// Replaces both values at once; dropped when the holder is unusable.
void replace_log_user(RequestLogUser user);

}  // namespace kobu::request_log
