#include "http_engine/response_info.h"

#include <charconv>

namespace kobu::http_engine {
namespace {

// JSON string escapes; the text is valid UTF-8 already (decoded with replacement).
void append_string(std::string& out, const std::string& s) {
  static const char* hex = "0123456789abcdef";
  out.push_back('"');
  size_t run = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
    }
  }
  out.append(s, run, std::string::npos);
  out.push_back('"');
}

template <typename N>
void append_number(std::string& out, N value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, end);
}

}  // namespace

std::string to_json(const HttpResponseInfo& info) {
  std::string out;
  out.reserve(info.body.size() + 160 + info.headers.size() * 48);
  out += "{\"body\":";
  append_string(out, info.body);
  out += ",\"contentType\":";
  append_string(out, info.content_type);
  out += ",\"status\":";
  append_number(out, static_cast<unsigned>(info.status));
  out += ",\"statusText\":";
  append_string(out, info.status_text);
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
    append_string(out, name);
    out.push_back(':');
    append_string(out, value);
  }
  out += "}}";
  return out;
}

}  // namespace kobu::http_engine
