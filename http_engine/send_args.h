// Decoded arguments of send_http_request and the engine's two command operations.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/command_outcome.h"

namespace kobu::http_engine {

struct MultipartPartPayload {
  std::string kind;  // "text" or "file"
  std::string field_name;
  std::optional<std::string> value;
  std::optional<std::string> file_path;
  std::optional<std::string> file_name;
};

struct SendHttpRequestArgs {
  std::string request_id;
  std::string method;
  std::string url;
  std::map<std::string, std::string> headers;
  std::optional<std::string> body;
  std::optional<std::vector<MultipartPartPayload>> multipart_parts;
  bool use_system_proxy = false;
  std::optional<std::string> custom_proxy_url;
  std::optional<std::string> custom_proxy_username;
  std::optional<std::string> custom_proxy_password;
  bool log_request = false;
};

// Blocking; runs on a task-runtime worker. Answers an HttpResponseInfo or a failure text.
CommandOutcome send_http_request(const SendHttpRequestArgs& args);
// Runs on the main thread; answers null or "Cancel registry lock poisoned".
CommandOutcome cancel_http_request(const std::string& request_id);

}  // namespace kobu::http_engine
