// The display file: the day key, reading it into a store and writing a store whole.
#pragma once

#include <filesystem>
#include <string>

#include "src/response_display/display_records.h"

namespace kobu::response_display {

// Today's date in the local time zone, "%Y-%m-%d".
std::string today_key();

// A store with today's key and nothing in it.
DisplayStore fresh_store();

// The store in the file, or a fresh store of today when the file is missing,
// unreadable, not UTF-8, not a valid store, or of another day. Never writes.
DisplayStore read_store(const std::filesystem::path& path);

// Replaces the file with the store (parents created 0700, file 0600, written to a
// temporary file and renamed). Failures are ignored.
void write_store(const std::filesystem::path& path, const DisplayStore& store);

// Once per run and path: deletes the temporary files that a write cut short (the process
// killed between creating and renaming one) left beside the file, when they are older
// than a minute; younger ones may belong to a write still under way.
void remove_stale_temporary_files(const std::filesystem::path& path);

}  // namespace kobu::response_display
