#include "shell/plugins/http_fetch.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string_view>

namespace kobu::plugins {

namespace {

struct Transfer {
  CURL* curl = nullptr;
  const FetchCallbacks* callbacks = nullptr;
  std::string body;
  bool started = false;
};

void announce(Transfer& t) {
  if (t.started) return;
  t.started = true;
  if (!t.callbacks->on_start) return;
  curl_off_t length = -1;
  curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  t.callbacks->on_start(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
}

// Each answer of a redirect chain starts with its status line: only the last one's body
// is kept.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t n = size * count;
  if (n >= 5 && std::string_view(data, 5) == "HTTP/") t.body.clear();
  return n;
}

size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t n = size * count;
  long status = 0;
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
  t.body.append(data, n);
  // Progress is reported only for the answer that is actually being downloaded.
  if (status >= 200 && status < 300) {
    announce(t);
    if (t.callbacks->on_chunk) t.callbacks->on_chunk(n);
  }
  return n;
}

}  // namespace

std::string status_text(long status) {
  switch (status) {
    case 400: return "400 Bad Request";
    case 401: return "401 Unauthorized";
    case 403: return "403 Forbidden";
    case 404: return "404 Not Found";
    case 410: return "410 Gone";
    case 429: return "429 Too Many Requests";
    case 500: return "500 Internal Server Error";
    case 502: return "502 Bad Gateway";
    case 503: return "503 Service Unavailable";
    case 504: return "504 Gateway Timeout";
    default: return std::to_string(status);
  }
}

FetchResult http_get(const std::string& url, const FetchCallbacks& callbacks) {
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  FetchResult result;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.error = "could not start the HTTP client";
    return result;
  }
  Transfer t;
  t.curl = curl.get();
  t.callbacks = &callbacks;
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Kobu-Desktop/1.0");
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled transfer ends instead of hanging the update for good.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &t);
  CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK) {
    result.error = error[0] ? error : curl_easy_strerror(code);
    return result;
  }
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
  if (result.status >= 200 && result.status < 300) announce(t);
  result.transport_ok = true;
  result.body = std::move(t.body);
  return result;
}

}  // namespace kobu::plugins
