#include "http_engine/fetch.h"

#include <strings.h>

#include "http_engine/cancel_waiters.h"

namespace kobu::http_engine {
namespace {

bool name_is(const std::string& name, const char* other) { return strcasecmp(name.c_str(), other) == 0; }

const std::string* find_header(const std::vector<std::pair<std::string, std::string>>& headers, const char* name) {
  for (const auto& [n, v] : headers) {
    if (name_is(n, name)) return &v;
  }
  return nullptr;
}

template <typename Pred>
void erase_headers(std::vector<std::pair<std::string, std::string>>& headers, Pred pred) {
  std::erase_if(headers, [&](const auto& h) { return pred(h.first); });
}

bool cancelled(const FetchOptions& o) { return o.cancel && o.cancel->load(); }

}  // namespace

std::optional<RedirectPlan> plan_redirect(long status, const std::string& method, HopRequest::Body body_kind) {
  switch (status) {
    case 301:
    case 302:
    case 303: {
      RedirectPlan plan;
      plan.method = (method == "GET" || method == "HEAD") ? method : "GET";
      plan.body_kind = HopRequest::Body::None;
      plan.drop_body_headers = true;
      return plan;
    }
    case 307:
    case 308:
      // A streamed form cannot be sent a second time, so its redirect is the answer.
      if (body_kind == HopRequest::Body::Multipart) return std::nullopt;
      return RedirectPlan{method, body_kind, false};
    default:
      return std::nullopt;
  }
}

bool same_origin_for_credentials(const whatwg_url::Url& from, const whatwg_url::Url& to) {
  return from.host() == to.host() && from.port_or_known_default() == to.port_or_known_default();
}

FetchResult fetch_head(HttpClient& client, FetchRequest request, const FetchOptions& options) {
  FetchResult result;
  for (int redirects = 0;; ++redirects) {
    HopRequest hop;
    hop.method = request.method;
    hop.url = request.url.href();
    hop.headers.swap(request.headers);
    hop.suppressed_defaults.swap(request.suppressed_defaults);
    hop.body_kind = request.body_kind;
    hop.body = request.body;
    hop.parts = request.parts;
    hop.idle_timeout = options.idle_timeout;
    hop.max_body = options.max_body;
    if (options.deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*options.deadline -
                                                                        std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        result.kind = FetchResult::Kind::SendFailed;
        result.url = hop.url;
        return result;
      }
      hop.timeout = left;
    }

    std::shared_ptr<Exchange> ex = client.start(hop);
    // The client copied what it needs; the request keeps its fields for a redirect.
    request.headers.swap(hop.headers);
    request.suppressed_defaults.swap(hop.suppressed_defaults);
    Exchange::State state;
    {
      CancelWaiter waiter(options.cancel, ex.get());
      for (;;) {
        state = ex->wait_head(kCancelPoll);
        if (state != Exchange::State::Pending) break;
        if (cancelled(options)) break;
      }
    }
    if (state == Exchange::State::Pending) {
      client.abort(ex);
      result.kind = FetchResult::Kind::Cancelled;
      return result;
    }
    if (state == Exchange::State::Done && ex->result() != CURLE_OK && !ex->has_head()) {
      result.kind = FetchResult::Kind::SendFailed;
      result.url = request.url.href();
      result.failure = ex->failure();
      return result;
    }

    std::optional<RedirectPlan> plan = plan_redirect(ex->status(), request.method, request.body_kind);
    const std::string* location = plan ? find_header(ex->headers(), "location") : nullptr;
    std::optional<whatwg_url::ParseResult> next;
    if (location) next.emplace(whatwg_url::parse(*location, request.url));
    if (!next || !next->ok()) {
      // Not a redirect, or one whose Location cannot be followed: this is the answer.
      result.kind = FetchResult::Kind::Head;
      result.exchange = ex;
      return result;
    }
    const whatwg_url::Url& to = next->value();
    if (redirects >= kMaxRedirects || (to.scheme() != "http" && to.scheme() != "https")) {
      client.abort(ex);
      result.kind = FetchResult::Kind::RedirectFailed;
      // One redirect too many is told by the request that got it; a target that cannot be
      // fetched at all by that target.
      result.url = redirects >= kMaxRedirects ? request.url.href() : to.href();
      return result;
    }

    // Let the redirect's own body run out so its connection can serve the next hop.
    std::string discard;
    while (ex->take_body(discard, kCancelPoll)) {
      if (cancelled(options)) {
        client.abort(ex);
        result.kind = FetchResult::Kind::Cancelled;
        return result;
      }
    }

    if (!same_origin_for_credentials(request.url, to)) {
      erase_headers(request.headers, [](const std::string& n) {
        return name_is(n, "authorization") || name_is(n, "cookie") || name_is(n, "cookie2") ||
               name_is(n, "proxy-authorization") || name_is(n, "www-authenticate");
      });
    }
    if (plan->drop_body_headers) {
      erase_headers(request.headers, [](const std::string& n) {
        return name_is(n, "content-type") || name_is(n, "content-length") ||
               name_is(n, "content-encoding") || name_is(n, "transfer-encoding");
      });
      request.body.reset();
      request.parts.reset();
    }
    request.method = plan->method;
    request.body_kind = plan->body_kind;
    request.url = to;
  }
}

}  // namespace kobu::http_engine
