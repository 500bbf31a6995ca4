// Decoded arguments of send_http_request and the engine's two command operations.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/command_outcome.h"
#include "http_engine/cancel_registry.h"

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
  // The page reads the body from the app's address given as "bodyUrl" (response_bodies.h).
  bool body_by_url = false;
};

// Blocking; runs on a task-runtime worker. Answers an HttpResponseInfo or a failure text.
// `registration` is the one register_send_on_arrival made for this call on the main
// thread; its id is the one unregistered when the attempts are over.
CommandOutcome send_http_request(const SendHttpRequestArgs& args, ArrivalRegistration registration);
// The same, registering `args.request_id` itself at the start (callers without a main thread).
CommandOutcome send_http_request(const SendHttpRequestArgs& args);
// Runs on the main thread; answers null or "Cancel registry lock poisoned".
CommandOutcome cancel_http_request(const std::string& request_id);

}  // namespace kobu::http_engine
