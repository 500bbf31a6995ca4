/*
 * Performs one blocking GET with libcurl and reports the outcome as a result value. The start
 * address is checked first; then curl drives the header and data callbacks, which share one
 * Transfer for the size count, the collected body and the reason for an abort. After the transfer
 * those abort flags are read before curl's own code, since they explain it better. The caller's
 * callbacks run on the calling thread, inside http_get.
 */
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
  std::uint64_t max_bytes = 0;
  bool allow_loopback_http = false;
  bool refused_hop = false;
  std::uint64_t received = 0;
  std::string body;
  bool started = false;
  bool too_large = false;
};

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool loopback_host(std::string_view host) {
  if (ascii_iequals(host, "localhost") || host == "[::1]") return true;
  if (host.substr(0, 4) != "127.") return false;
  return host.find_first_not_of("0123456789.") == std::string_view::npos;
}

// Runs on_start at most once per transfer, however many pieces arrive. Curl gives -1 for an
// unannounced length, which is passed on as nullopt.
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
  if (n >= 5 && std::string_view(data, 5) == "HTTP/") {
    t.body.clear();
    // The count restarts as well, so the size limit applies to each answer and not to the sum of a
    // redirect chain.
    t.received = 0;
  }
  return n;
}

size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t n = size * count;
  long status = 0;
  curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
  // A test build follows plain http only on this machine.
  if (t.allow_loopback_http) {
    char* at = nullptr;
    curl_easy_getinfo(t.curl, CURLINFO_EFFECTIVE_URL, &at);
    // The effective URL is that of the hop now answering, not the one first asked for, so this
    // catches an http redirect to another host before its data is kept.
    if (!at || !fetch_address_allowed(at, true)) {
      t.refused_hop = true;
      return CURL_WRITEFUNC_ERROR;
    }
  }
  t.received += n;
  // The check comes before delivery: with a limit of 100 and 80 bytes received, a piece of 30
  // makes 110 and is dropped whole. This also covers answers that announce no length.
  if (t.max_bytes != 0 && t.received > t.max_bytes) {
    t.too_large = true;
    return CURL_WRITEFUNC_ERROR;
  }
  const bool success = status >= 200 && status < 300;
  // The body of an answer outside 2xx is collected in memory even when on_body is set, so a
  // receiver of the download never gets an error page mixed into it.
  if (success && t.callbacks->on_body) {
    if (!t.callbacks->on_body(data, n)) return CURL_WRITEFUNC_ERROR;
  } else {
    t.body.append(data, n);
  }
  // Progress is reported only for the answer that is actually being downloaded.
  if (success) {
    announce(t);
    if (t.callbacks->on_chunk) t.callbacks->on_chunk(n);
  }
  return n;
}

}  // namespace

bool fetch_address_allowed(std::string_view url, bool allow_loopback_http) {
  constexpr std::string_view https = "https://", http = "http://";
  if (url.size() > https.size() && ascii_iequals(url.substr(0, https.size()), https)) return true;
  if (!allow_loopback_http || url.size() <= http.size() || !ascii_iequals(url.substr(0, http.size()), http)) {
    return false;
  }
  std::string_view authority = url.substr(http.size());
  authority = authority.substr(0, authority.find_first_of("/?#\\"));
  // Text before an '@' is user information and the real host follows it, so such an authority is
  // refused outright rather than parsed.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  // A colon with a ']' after it belongs to the IPv6 address: "[::1]" stays whole, while
  // "[::1]:8080" loses its port.
  if (std::size_t colon = host.rfind(':'); colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
    host = host.substr(0, colon);
  }
  return loopback_host(host);
}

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

FetchResult http_get(const std::string& url, const FetchCallbacks& callbacks, const FetchLimits& limits) {
  static std::once_flag init;
  std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  FetchResult result;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.error = "could not start the HTTP client";
    return result;
  }
  if (!fetch_address_allowed(url, limits.allow_loopback_http)) {
    result.error = "only https addresses are allowed";
    return result;
  }
  // Curl keeps raw pointers to this object and to the error buffer; both live on the stack, which
  // works because curl_easy_perform returns only when the transfer is over.
  Transfer t;
  t.curl = curl.get();
  t.callbacks = &callbacks;
  t.max_bytes = limits.max_body_bytes;
  t.allow_loopback_http = limits.allow_loopback_http;
  // Redirects stay on https; a test build may also follow plain http, on this machine
  // only (checked as each answer arrives, in on_data).
  const char* protocols = limits.allow_loopback_http ? "http,https" : "https";
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  if (limits.max_body_bytes != 0) {
    // Lets curl refuse an answer by its announced length, before the body is transferred.
    curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_body_bytes));
  }
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Kobu-Desktop/1.0");
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled transfer ends instead of hanging the update for good.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Less than 1 byte per second for 60 seconds ends the transfer. No total time limit is set, so a
  // slow download that keeps moving may go on.
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &t);
  CURLcode code = curl_easy_perform(curl.get());
  // An abort from on_data reaches curl only as a general write error, so the flags must be tested
  // before the code to give the actual reason.
  if (t.refused_hop) {
    result.error = "only https addresses are allowed";
    return result;
  }
  if (code == CURLE_FILESIZE_EXCEEDED || t.too_large) {
    result.too_large = true;
    result.error = "the answer is larger than " + std::to_string(limits.max_body_bytes) + " bytes";
    return result;
  }
  if (code != CURLE_OK) {
    result.error = error[0] ? error : curl_easy_strerror(code);
    return result;
  }
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
  // An answer without a body may never get to on_data, so on_start is made up for here; after a
  // normal download this call does nothing.
  if (result.status >= 200 && result.status < 300) announce(t);
  result.transport_ok = true;
  result.body = std::move(t.body);
  return result;
}

}  // namespace kobu::plugins
