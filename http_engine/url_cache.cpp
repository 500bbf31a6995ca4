#include "http_engine/url_cache.h"

#include <array>
#include <optional>
#include <string>

namespace kobu::http_engine {
namespace {

struct Entry {
  std::string text;
  std::shared_ptr<const whatwg_url::ParseResult> result;
  std::optional<std::size_t> authority_end;  // plain_authority_end(text)
};

constexpr size_t kEntries = 8;

}  // namespace

std::optional<std::size_t> plain_authority_end(std::string_view text) {
  std::size_t start;
  if (text.starts_with("http://")) {
    start = 7;
  } else if (text.starts_with("https://")) {
    start = 8;
  } else {
    return std::nullopt;
  }
  // Visible ASCII only: the parser strips or removes nothing, and decodes nothing.
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) return std::nullopt;
  }
  const std::size_t end = text.find_first_of("/?#\\", start);
  if (end == std::string_view::npos || end == start || text[end] != '/') return std::nullopt;
  // "//" or "/\" would start an authority of its own when read relative to a base.
  if (end + 1 < text.size() && (text[end + 1] == '/' || text[end + 1] == '\\')) return std::nullopt;
  return end;
}

std::shared_ptr<const whatwg_url::ParseResult> parse_url(std::string_view text) {
  thread_local std::array<Entry, kEntries> entries;
  thread_local size_t next = 0;
  for (const Entry& e : entries) {
    if (e.result && e.text == text) return e.result;
  }
  // A URL of an authority parsed before (the same API, another path or query) is read
  // from its path on, against that URL: what follows the authority parses alike.
  const std::optional<std::size_t> split = plain_authority_end(text);
  const Entry* base = nullptr;
  if (split) {
    for (const Entry& e : entries) {
      if (e.result && e.result->ok() && e.authority_end == split &&
          std::string_view(e.text).substr(0, *split) == text.substr(0, *split)) {
        base = &e;
        break;
      }
    }
  }
  auto result = std::make_shared<const whatwg_url::ParseResult>(
      base ? whatwg_url::parse(text.substr(*split), base->result->value()) : whatwg_url::parse(text));
  Entry& slot = entries[next];
  next = (next + 1) % kEntries;
  slot.text.assign(text);
  slot.result = result;
  slot.authority_end = split;
  return result;
}

}  // namespace kobu::http_engine
