// The answer record of send_http_request.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace kobu::http_engine {

struct HttpResponseInfo {
  std::string body;
  std::string content_type;
  std::uint16_t status = 0;
  std::string status_text;
  double time_ms = 0;
  std::uint64_t size_bytes = 0;
  std::map<std::string, std::string> headers;  // lower-case names
  // Where the page reads the body instead (see response_bodies.h); `body` is empty then.
  std::optional<std::string> body_url;
};

// Compact JSON with the members in their fixed order ("bodyUrl" last, when there is one).
std::string to_json(const HttpResponseInfo& info);

}  // namespace kobu::http_engine
