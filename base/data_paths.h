// The two per-user data files: their set-once paths (fixed by the start-up hook) and
// the private file operations their owners use. The files hold response bodies and
// URLs, so directories we create are 0700 and files 0600, and a symbolic link or a
// file of another user planted under a fixed name (the temporary-directory fallback)
// is never followed or used.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kobu::base {

inline constexpr const char* kLogFileName = "request_logs.jsonl";
inline constexpr const char* kLogFallbackName = "kobu-request_logs.jsonl";
inline constexpr const char* kStoreFileName = "response_display.json";
inline constexpr const char* kStoreFallbackName = "kobu-response_display.json";

// Set-once cells. The first call wins and answers true; later calls change nothing.
// Readable from any thread without a lock once set.
bool set_log_path(std::filesystem::path path);
bool set_store_path(std::filesystem::path path);
// nullptr while unset.
const std::filesystem::path* log_path();
const std::filesystem::path* store_path();

// Creates the missing parent directories of `file`, each with mode 0700. Errors are
// left to the following file operation to meet.
void create_private_parents(const std::filesystem::path& file);

// The whole content of the regular file at `file`; none when it is missing, cannot be
// read, is a symbolic link or belongs to another user.
std::optional<std::string> read_private_file(const std::filesystem::path& file);

// Replaces `file` with `contents`: written to a new 0600 file in the same directory,
// flushed to disk and renamed over the old one, so that a crash or a full disk never
// leaves a half-written file. false on failure (the old file is then untouched).
bool replace_private_file(const std::filesystem::path& file, std::string_view contents);

// Appends `bytes` with one write, creating the file 0600 when missing. Refuses a
// symbolic link or a file of another user. false on failure.
bool append_private_file(const std::filesystem::path& file, std::string_view bytes);

// The descriptor append_private_file writes through, for a caller that keeps it open
// between writes (opened for appending, close-on-exec); -1 when refused or on failure.
int open_private_append(const std::filesystem::path& file);

}  // namespace kobu::base
