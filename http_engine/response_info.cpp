#include "http_engine/response_info.h"

#include <nlohmann/json.hpp>

namespace kobu::http_engine {

std::string to_json(const HttpResponseInfo& info) {
  nlohmann::ordered_json j;
  j["body"] = info.body;
  j["contentType"] = info.content_type;
  j["status"] = info.status;
  j["statusText"] = info.status_text;
  j["timeMs"] = info.time_ms;
  j["sizeBytes"] = info.size_bytes;
  j["headers"] = nlohmann::ordered_json::object();
  for (const auto& [name, value] : info.headers) j["headers"][name] = value;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace kobu::http_engine
