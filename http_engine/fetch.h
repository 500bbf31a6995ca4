// One HTTP exchange with the client's redirect rules: at most 10 redirects followed by
// the engine itself, one deadline carried across the hops, and an optional cancel flag
// polled every 25 ms until the final response head has arrived.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http_engine/http_client.h"
#include "src/whatwg_url/url.h"

namespace kobu::http_engine {

inline constexpr int kMaxRedirects = 10;
inline constexpr std::chrono::milliseconds kCancelPoll{25};

struct FetchRequest {
  std::string method;  // upper case
  whatwg_url::Url url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::string> suppressed_defaults;
  HopRequest::Body body_kind = HopRequest::Body::None;
  std::shared_ptr<const std::string> body;
  std::shared_ptr<const std::vector<MimePart>> parts;
};

struct FetchOptions {
  std::optional<std::chrono::steady_clock::time_point> deadline;
  std::optional<std::chrono::seconds> idle_timeout;
  const std::atomic<bool>* cancel = nullptr;
  // The final body is kept whole, up to this many bytes (HopRequest::max_body).
  std::optional<std::size_t> max_body;
};

struct FetchResult {
  enum class Kind { Head, Cancelled, SendFailed, RedirectFailed } kind = Kind::Head;
  // Head: the exchange of the final response (state Head or Done).
  std::shared_ptr<Exchange> exchange;
  // SendFailed / RedirectFailed: the URL the failure is about, serialised.
  std::string url;
  // SendFailed: the engine's own reason, when it ended the exchange (Exchange::failure).
  std::string failure;
};

// How a redirect changes the request, or nothing when the response is final.
struct RedirectPlan {
  std::string method;
  HopRequest::Body body_kind;
  bool drop_body_headers = false;  // Content-Type, Content-Length, Content-Encoding, Transfer-Encoding
};
std::optional<RedirectPlan> plan_redirect(long status, const std::string& method, HopRequest::Body body_kind);

// Authorization, Cookie and the like are dropped when the next hop is another origin.
bool same_origin_for_credentials(const whatwg_url::Url& from, const whatwg_url::Url& to);

FetchResult fetch_head(HttpClient& client, FetchRequest request, const FetchOptions& options);

}  // namespace kobu::http_engine
