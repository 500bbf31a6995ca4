/*
 * Answers page requests from a table of Brotli streams held in memory. The request path is
 * trimmed, percent-decoded and tried under several candidate keys; the first that loads is
 * decompressed whole and given a media type from its name or, failing that, its first bytes.
 * Nothing is cached, so a repeated request decompresses again. An absent key and a damaged stream
 * both come back as no value, and the lookup then moves on to the next candidate.
 */
#include "config/embedded_files.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace kobu::config {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the well-formed UTF-8 sequence at `i`, or 0.
std::size_t utf8_sequence(std::string_view s, std::size_t i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  // Bounds for the second byte only; later bytes use the full 80 to BF range.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // After E0, a second byte below A0 would be an overlong form of a shorter sequence. After ED,
    // anything above 9F would encode a surrogate, U+D800 to U+DFFF.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    // F0 followed by less than 90 is overlong, and F4 followed by more than 8F would pass
    // U+10FFFF.
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must precede the reads below, which would otherwise run past the end of a truncated sequence.
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  }
  return n;
}

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The parameter is unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

const EmbeddedEntry* EmbeddedTable::find(std::string_view key) const {
  for (std::size_t i = 0; i < entry_count; ++i) {
    if (entries[i].key == key) return &entries[i];
  }
  return nullptr;
}

std::optional<std::string> brotli_decompress(std::string_view stream) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  std::string out;
  out.reserve(stream.size());
  std::array<std::uint8_t, 4096> buffer{};
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(stream.data());
  std::size_t avail_in = stream.size();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // The decompressed size is not known beforehand, so each round fills the buffer and appends only
  // the part written.
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::uint8_t* next_out = buffer.data();
    std::size_t avail_out = buffer.size();
    result = BrotliDecoderDecompressStream(state, &avail_in, &next_in, &avail_out, &next_out,
                                           nullptr);
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - avail_out);
  }
  // Truncated input leaves the loop asking for more input and fails here; so do extra bytes after
  // the end of the stream.
  const bool complete = result == BROTLI_DECODER_RESULT_SUCCESS && avail_in == 0;
  BrotliDecoderDestroyInstance(state);
  if (!complete) return std::nullopt;
  return out;
}

std::string percent_decode_lossy(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must be present: "%41" gives 4 * 16 + 1 = 65, "A", while "%4" at the end stays
    // as written. Output is not decoded again, so "%2541" becomes "%41".
    if (text[i] == '%' && i + 2 < text.size() &&
        hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  std::string out;
  out.reserve(bytes.size());
  // Validation waits until all escapes are decoded, since one character can span several, as in
  // "%C3%A9". An invalid byte is replaced alone and scanning resumes at the next one.
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = utf8_sequence(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      i += 1;
    } else {
      out.append(bytes, i, n);
      i += n;
    }
  }
  return out;
}

std::string media_type_of(std::string_view path, std::string_view content) {
  static constexpr std::pair<std::string_view, std::string_view> kByExtension[] = {
      {".html", "text/html"},     {".htm", "text/html"},        {".js", "text/javascript"},
      {".mjs", "text/javascript"}, {".css", "text/css"},         {".json", "application/json"},
      {".map", "application/json"}, {".png", "image/png"},       {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},    {".gif", "image/gif"},        {".webp", "image/webp"},
      {".svg", "image/svg+xml"},  {".ico", "image/vnd.microsoft.icon"},
      {".woff2", "font/woff2"},   {".woff", "font/woff"},       {".ttf", "font/ttf"},
      {".otf", "font/otf"},       {".wasm", "application/wasm"}, {".txt", "text/plain"},
      {".xml", "application/xml"}, {".webmanifest", "application/manifest+json"},
  };
  const std::string name = lower(path);
  for (const auto& [extension, type] : kByExtension) {
    if (ends_with(name, extension)) return std::string(type);
  }
  const std::string head = lower(content.substr(0, 64));
  auto begins = [&](std::string_view magic) { return content.substr(0, magic.size()) == magic; };
  if (head.rfind("<!doctype html", 0) == 0 || head.rfind("<html", 0) == 0) return "text/html";
  if (begins("\x89PNG\r\n\x1a\n")) return "image/png";
  if (begins("wOF2")) return "font/woff2";
  // The explicit length matters: built from the bare literal, the view would stop at the first
  // zero byte, be empty and match any content.
  if (begins(std::string_view("\x00\x00\x01\x00", 4))) return "image/vnd.microsoft.icon";
  if (begins("GIF8")) return "image/gif";
  if (begins("\xFF\xD8\xFF")) return "image/jpeg";
  if (head.rfind("<svg", 0) == 0 || head.rfind("<?xml", 0) == 0) return "image/svg+xml";
  return "application/octet-stream";
}

std::optional<std::string> load_file(const EmbeddedTable& table, std::string_view path) {
  std::string key = path.substr(0, 1) == "/" ? std::string(path) : "/" + std::string(path);
  const EmbeddedEntry* entry = table.find(key);
  if (!entry) return std::nullopt;
  return brotli_decompress(entry->brotli);
}

PageLookup serve_local_page(const EmbeddedTable& table, std::string_view request_path) {
  std::string_view raw = request_path;
  // "/docs/" becomes "docs" in the end and is tried as "docs", "docs.html", "docs/index.html" and
  // "index.html". A lone "/" becomes empty and selects "index.html".
  if (!raw.empty() && raw.back() == '/') raw.remove_suffix(1);
  std::string path = percent_decode_lossy(raw);
  if (path.empty()) path = "index.html";
  else path.erase(0, 1);

  const std::string candidates[] = {path, path + ".html", path + "/index.html", "index.html"};
  for (const std::string& candidate : candidates) {
    if (auto bytes = load_file(table, candidate)) {
      PageLookup found;
      // The type has to be worked out before the next line moves the bytes away.
      std::string type = media_type_of(candidate, *bytes);
      found.file = EmbeddedFile{std::move(*bytes), std::move(type)};
      return found;
    }
  }
  PageLookup missing;
  missing.error = "asset not found: " + std::string(request_path);
  return missing;
}

}  // namespace kobu::config
