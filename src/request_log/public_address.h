// The public client address of a logged send, as a public IP-echo endpoint sees it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace kobu::http_engine {
class HttpClient;
}

namespace kobu::request_log {

inline constexpr int EGRESS_IP_MAX_AGE_SECS = 60;

// The HTTPS endpoint asked; KOBU_EGRESS_IP_ECHO_URL in the environment replaces the
// built-in one (read once). Builds made for tests have none built in; an empty URL
// means no lookup (no address).
std::string egress_ip_echo_url();
// Replaces the endpoint for the rest of the run (tests, harnesses).
void set_egress_ip_echo_url(std::string url);

// Asks the endpoint through `client` unless an address found the same way (`via_proxy`)
// is younger than 60 s. Only a 2xx answer whose trimmed body is a public IPv4 or IPv6
// address counts; anything else is no address. Never fails.
std::optional<std::string> resolve_egress_ip(http_engine::HttpClient& client, bool via_proxy);

// The decoded text of an answer body: a byte-order mark wins, else the charset of
// `content_type`, else UTF-8.
std::string decode_answer_text(const std::string& bytes, const std::string* content_type);
// Whether a trimmed answer is accepted as the client's public address.
bool is_public_address_text(const std::string& text);

// Tests only.
void clear_egress_ip_cache_for_test();
void age_egress_ip_cache_for_test(std::chrono::milliseconds by);

}  // namespace kobu::request_log
