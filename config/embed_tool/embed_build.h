// Turns the front-end build output into the embedded table: each file Brotli-compressed,
// identical contents stored once, the script hashes beside it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kobu::config::embed {

struct Blob {
  std::string brotli;
};

struct Entry {
  std::string key;    // "/" + the file's path below the build output, with "/" separators
  std::size_t blob;   // index into Bundle::blobs
};

struct Bundle {
  std::vector<Blob> blobs;
  std::vector<Entry> entries;             // sorted by key
  std::vector<std::string> script_hashes; // "'sha256-<base64>'", in key order
};

// Reads every regular file below `dir`. Throws std::runtime_error on a read or
// compression failure.
Bundle collect(const std::filesystem::path& dir, int quality = 9);

// "'sha256-" + base64(SHA-256(bytes)) + "'"
std::string script_hash(const std::string& bytes);

// The C++ source defining kobu::config::embedded_front_end().
std::string emit_cpp(const Bundle& bundle);

}  // namespace kobu::config::embed
