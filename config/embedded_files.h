// The front end's build output, carried in the executable as Brotli streams, and the
// lookup the local-page protocol answers requests with.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kobu::config {

struct EmbeddedEntry {
  std::string_view key;     // "/index.html", "/assets/index-….js", …
  std::string_view brotli;  // one complete Brotli stream
};

struct EmbeddedTable {
  const EmbeddedEntry* entries = nullptr;
  std::size_t entry_count = 0;
  // "'sha256-<base64>'" of each script file, uncompressed.
  const std::string_view* script_hashes = nullptr;
  std::size_t script_hash_count = 0;

  const EmbeddedEntry* find(std::string_view key) const;
};

// The table generated from the front-end build output at build time.
const EmbeddedTable& embedded_front_end();

struct EmbeddedFile {
  std::string bytes;
  std::string media_type;
};

struct PageLookup {
  std::optional<EmbeddedFile> file;
  std::string error;  // when even "index.html" is missing
};

// Answers one request path: the file, else the path with ".html", with "/index.html",
// else "index.html" itself.
PageLookup serve_local_page(const EmbeddedTable& table, std::string_view request_path);

// The decompressed file under exactly `path` (a leading "/" is added when missing).
std::optional<std::string> load_file(const EmbeddedTable& table, std::string_view path);

// Percent-decodes; byte sequences that are not UTF-8 become U+FFFD.
std::string percent_decode_lossy(std::string_view text);

// From the file name's extension, else from the first bytes.
std::string media_type_of(std::string_view path, std::string_view content);

// Decompresses one Brotli stream; none when it is not a valid complete stream.
std::optional<std::string> brotli_decompress(std::string_view stream);

}  // namespace kobu::config
