// One attempt of one send over a client chosen by the send command.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "http_engine/cancel_registry.h"
#include "http_engine/http_client.h"
#include "http_engine/response_info.h"
#include "http_engine/send_args.h"
#include "src/whatwg_url/url.h"

namespace kobu::http_engine {

inline constexpr const char* kRequestCancelled = "RequestCancelled";
inline constexpr std::chrono::seconds kTotalTimeout{20};

// The largest response body a send keeps (a build setting, KOBU_RESPONSE_BODY_LIMIT_MIB);
// a larger one ends the send with "NetworkError: response body exceeds N MiB".
std::size_t response_body_limit();
// Tests only: another limit, in bytes; 0 restores the built-in one.
void set_response_body_limit_for_test(std::size_t bytes);

struct AttemptOutcome {
  std::optional<HttpResponseInfo> response;
  std::string error;  // when there is no response
};

AttemptOutcome send_with_client(HttpClient& client, std::string method, const std::string& url,
                                const std::map<std::string, std::string>& headers,
                                const std::optional<std::string>& body,
                                const std::optional<std::vector<MultipartPartPayload>>& parts,
                                const CancelFlag& cancel);
// The same with `url` already parsed (`parsed` is whatwg_url::parse(url)).
AttemptOutcome send_with_client(HttpClient& client, std::string method, const std::string& url,
                                const whatwg_url::ParseResult& parsed, const std::map<std::string, std::string>& headers,
                                const std::optional<std::string>& body,
                                const std::optional<std::vector<MultipartPartPayload>>& parts,
                                const CancelFlag& cancel);

// Milliseconds since `since` as a fraction: (whole seconds + nanoseconds / 1e9) * 1000.
double elapsed_ms(std::chrono::steady_clock::time_point since);

// Request-building rules, exposed for tests.
std::string normalise_method(const std::string& method);
bool is_valid_header_name(const std::string& name);
bool is_valid_header_value(const std::string& value);
// Response headers as the record holds them: lower-case names, visible-ASCII values, last wins.
std::map<std::string, std::string> response_header_map(
    const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace kobu::http_engine
