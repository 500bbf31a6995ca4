// The JSON-lines log file: appending one entry and reading the newest ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "src/request_log/log_entry.h"

namespace kobu::request_log {

inline constexpr std::uintmax_t MAX_REQUEST_LOG_BYTES = 5242880;

// Appends the entry to the file at LOG_PATH (dropped while it is unset). Never fails.
void append_request_log(RequestLogEntry entry);
// The same at an explicit path.
void append_request_log_at(const std::filesystem::path& path, const RequestLogEntry& entry);

// Closes the file the appends keep open (after it was deleted, so its space goes now).
void release_request_log_file();

// The last `count` readable entries of the file, newest first; empty when the file
// cannot be read or is not UTF-8. `path` nullptr means LOG_PATH is unset.
std::vector<RequestLogEntry> read_request_logs(const std::filesystem::path* path, std::uint64_t count);

}  // namespace kobu::request_log
