// A plain GET for the self-updater: redirects followed, https only (plain http to this
// machine when a test build allows it), the body bounded in size and kept in memory or
// handed on piece by piece.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kobu::plugins {

struct FetchResult {
  bool transport_ok = false;  // false: `error` holds the transport failure
  long status = 0;
  std::string body;           // empty when `on_body` took it
  std::string error;
  bool too_large = false;     // the answer was longer than `max_body_bytes`
};

struct FetchCallbacks {
  // Once, when the head has arrived: the announced length, if any.
  std::function<void(std::optional<std::uint64_t>)> on_start;
  std::function<void(std::size_t)> on_chunk;
  // When set, takes the body of a successful answer instead of `body`; false ends the
  // transfer as failed.
  std::function<bool(const char*, std::size_t)> on_body;
};

struct FetchLimits {
  std::uint64_t max_body_bytes = 0;  // 0: no limit
  bool allow_loopback_http = false;
};

// True for an https address, or, when allowed, for an http one whose host is this
// machine (127.0.0.0/8, [::1] or localhost).
bool fetch_address_allowed(std::string_view url, bool allow_loopback_http);

FetchResult http_get(const std::string& url, const FetchCallbacks& callbacks = {},
                     const FetchLimits& limits = {});

// "404 Not Found" and the like.
std::string status_text(long status);

}  // namespace kobu::plugins
