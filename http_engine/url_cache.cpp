#include "http_engine/url_cache.h"

#include <array>
#include <string>

namespace kobu::http_engine {
namespace {

struct Entry {
  std::string text;
  std::shared_ptr<const whatwg_url::ParseResult> result;
};

constexpr size_t kEntries = 8;

}  // namespace

std::shared_ptr<const whatwg_url::ParseResult> parse_url(std::string_view text) {
  thread_local std::array<Entry, kEntries> entries;
  thread_local size_t next = 0;
  for (const Entry& e : entries) {
    if (e.result && e.text == text) return e.result;
  }
  auto result = std::make_shared<const whatwg_url::ParseResult>(whatwg_url::parse(text));
  Entry& slot = entries[next];
  next = (next + 1) % kEntries;
  slot.text.assign(text);
  slot.result = result;
  return result;
}

}  // namespace kobu::http_engine
