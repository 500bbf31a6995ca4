// A plain HTTP(S) GET for the self-updater: redirects followed, only http and https.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kobu::plugins {

struct FetchResult {
  bool transport_ok = false;  // false: `error` holds the transport failure
  long status = 0;
  std::string body;
  std::string error;
};

struct FetchCallbacks {
  // Once, when the head has arrived: the announced length, if any.
  std::function<void(std::optional<std::uint64_t>)> on_start;
  std::function<void(std::size_t)> on_chunk;
};

FetchResult http_get(const std::string& url, const FetchCallbacks& callbacks = {});

// "404 Not Found" and the like.
std::string status_text(long status);

}  // namespace kobu::plugins
