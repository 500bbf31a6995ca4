#include "http_engine/url_cache.h"

#include <array>
#include <optional>
#include <string>

namespace kobu::http_engine {
namespace {

struct Entry {
  std::string text;
  std::optional<whatwg_url::ParseResult> result;
};

constexpr size_t kEntries = 8;

}  // namespace

whatwg_url::ParseResult parse_url(std::string_view text) {
  thread_local std::array<Entry, kEntries> entries;
  thread_local size_t next = 0;
  for (const Entry& e : entries) {
    if (e.result && e.text == text) return *e.result;
  }
  whatwg_url::ParseResult result = whatwg_url::parse(text);
  Entry& slot = entries[next];
  next = (next + 1) % kEntries;
  slot.text.assign(text);
  slot.result.emplace(result);
  return result;
}

}  // namespace kobu::http_engine
