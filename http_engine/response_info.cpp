#include "http_engine/response_info.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "http_engine/json_text.h"
#include "http_engine/large_buffer.h"

namespace kobu::http_engine {
namespace {

char* put(char* out, std::string_view literal) {
  std::memcpy(out, literal.data(), literal.size());
  return out + literal.size();
}

template <typename N>
char* put_number(char* out, N value) {
  return std::to_chars(out, out + 32, value).ptr;
}

}  // namespace

// Written field by field rather than through a JSON value, and into one buffer counted
// for it beforehand, so a large body is escaped once with no copy or reallocation. The
// texts go byte for byte: the body was decoded with replacement already and only
// visible-ASCII header values are kept.
std::string to_json(const HttpResponseInfo& info) {
  // Member names and punctuation, and room for the three numbers (32 bytes each).
  std::size_t size = 96 + 3 * 32 + kJsonTextSlack + json_text_size(info.body) + json_text_size(info.content_type) +
                     json_text_size(info.status_text);
  for (const auto& [name, value] : info.headers) size += json_text_size(name) + json_text_size(value) + 2;
  if (info.body_url) size += 16 + json_text_size(*info.body_url);
  std::string out;
  reserve_buffer(out, size);
  out.resize(size);
  char* p = out.data();
  p = put(p, "{\"body\":");
  p = write_json_text(p, info.body);
  p = put(p, ",\"contentType\":");
  p = write_json_text(p, info.content_type);
  p = put(p, ",\"status\":");
  p = put_number(p, static_cast<unsigned>(info.status));
  p = put(p, ",\"statusText\":");
  p = write_json_text(p, info.status_text);
  p = put(p, ",\"timeMs\":");
  // The shortest text that reads back as the same double; a whole number keeps ".0" off,
  // as JSON writers do.
  p = put_number(p, info.time_ms);
  p = put(p, ",\"sizeBytes\":");
  p = put_number(p, info.size_bytes);
  p = put(p, ",\"headers\":{");
  bool first = true;
  for (const auto& [name, value] : info.headers) {
    if (!first) *p++ = ',';
    first = false;
    p = write_json_text(p, name);
    *p++ = ':';
    p = write_json_text(p, value);
  }
  *p++ = '}';
  if (info.body_url) {
    p = put(p, ",\"bodyUrl\":");
    p = write_json_text(p, *info.body_url);
  }
  *p++ = '}';
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

}  // namespace kobu::http_engine
