// The three request-log commands.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/command_outcome.h"

namespace kobu::request_log {

// Used when the caller gives no limit.
inline constexpr std::uint64_t DEFAULT_REQUEST_LOG_LIMIT = 100;
// Larger limits are lowered to this without an error.
inline constexpr std::uint64_t MAX_REQUEST_LOG_LIMIT = 2000;

// `log_path` is LOG_PATH (nullptr while unset).
CommandOutcome get_request_logs(const std::filesystem::path* log_path, std::optional<std::uint64_t> limit);
// An unset path and an absent file both count as success.
CommandOutcome clear_request_logs(const std::filesystem::path* log_path);
// Takes both values as one new user; an omitted one is passed on as none.
CommandOutcome set_request_log_user(std::optional<std::string> user_id, std::optional<std::string> user_label);

}  // namespace kobu::request_log
