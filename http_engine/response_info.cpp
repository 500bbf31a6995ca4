#include "http_engine/response_info.h"

#include <charconv>

#include "src/typed_json/compact_writer.h"

namespace kobu::http_engine {
namespace {

using typed_json::append_json_string;

template <typename N>
void append_number(std::string& out, N value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

// Bytes append_json_string writes for `s`, quotes included.
std::size_t escaped_size(std::string_view s) {
  std::size_t n = s.size() + 2;
  for (unsigned char c : s) {
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    n += (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t') ? 1 : 5;
  }
  return n;
}

}  // namespace

// Written field by field rather than through a JSON value, so the body is not copied once
// more, and its texts byte for byte: the body was decoded with replacement already and only
// visible-ASCII header values are kept.
std::string to_json(const HttpResponseInfo& info) {
  // Sized for the result up front: a large body is escaped once, with no reallocation.
  std::size_t size = 160 + escaped_size(info.body) + escaped_size(info.content_type) + escaped_size(info.status_text);
  for (const auto& [name, value] : info.headers) size += escaped_size(name) + escaped_size(value) + 2;
  std::string out;
  out.reserve(size);
  out += "{\"body\":";
  append_json_string(out, info.body);
  out += ",\"contentType\":";
  append_json_string(out, info.content_type);
  out += ",\"status\":";
  append_number(out, static_cast<unsigned>(info.status));
  out += ",\"statusText\":";
  append_json_string(out, info.status_text);
  out += ",\"timeMs\":";
  // The shortest text that reads back as the same double; a whole number keeps ".0" off,
  // as JSON writers do.
  append_number(out, info.time_ms);
  out += ",\"sizeBytes\":";
  append_number(out, info.size_bytes);
  out += ",\"headers\":{";
  bool first = true;
  for (const auto& [name, value] : info.headers) {
    if (!first) out.push_back(',');
    first = false;
    append_json_string(out, name);
    out.push_back(':');
    append_json_string(out, value);
  }
  out += "}}";
  return out;
}

}  // namespace kobu::http_engine
