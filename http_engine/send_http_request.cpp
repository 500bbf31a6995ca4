/*
 * Carries one send command from arrival to its JSON answer. The command takes a cancel flag from
 * the registry, and the inner function picks the route: direct, custom proxy, or system proxy with
 * a direct retry. A failure text is then scrubbed, the id leaves the registry, and a log entry is
 * written if asked for. The use_proxy result of the inner function also steers the address lookup
 * for that entry.
 */
#include "http_engine/send_args.h"

#include <chrono>

#include "http_engine/proxy_url.h"
#include "http_engine/response_bodies.h"
#include "http_engine/send_http_request_inner.h"
#include "http_engine/shared_clients.h"
#include "http_engine/url_cache.h"
#include "http_engine/white_space.h"
#include "src/request_log/credential_scrub.h"
#include "src/request_log/log_entry.h"
#include "src/request_log/log_file.h"
#include "src/request_log/private_host.h"
#include "src/request_log/public_address.h"

namespace kobu::http_engine {
namespace {

std::optional<std::string> trimmed_user_name(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  std::string_view t = trim_white_space(*name);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

// Unlike the user name, a password is not trimmed: a single space stays a password, and only the
// empty string counts as absent.
std::optional<std::string> given_password(const std::optional<std::string>& password) {
  if (!password || password->empty()) return std::nullopt;
  return password;
}

// Asked only on the system proxy route: a 503 there brings a direct retry, while a 500 is handed
// back as the answer.
bool statuses_fall_back(std::uint16_t status) {
  return status == 407 || status == 408 || status == 502 || status == 503 || status == 504;
}

// The client the address lookup goes through: the way the answered request left.
std::pair<std::shared_ptr<HttpClient>, bool> lookup_route(const SendHttpRequestArgs& args, const InnerOutcome& outcome) {
  if (!outcome.attempt.response || !outcome.use_proxy) return {direct_http_client(), false};
  std::string custom(args.custom_proxy_url ? trim_white_space(*args.custom_proxy_url) : "");
  if (!custom.empty()) {
    TextResult normalised = normalize_custom_proxy_url(custom);
    if (normalised.ok) {
      // The same normalised URL, user name and password make the same cache key as in the send, so
      // this normally finds the client that was just used.
      ClientResult client = custom_proxy_http_client(normalised.text, trimmed_user_name(args.custom_proxy_username),
                                                     given_password(args.custom_proxy_password));
      if (client.client) return {client.client, true};
    }
  }
  return {proxy_http_client(), true};
}

}  // namespace

InnerOutcome send_http_request_inner(const SendHttpRequestArgs& args, const CancelFlag& cancel) {
  InnerOutcome out;
  // Held in a local so that the reference below stays valid through both attempts, even if the URL
  // cache replaces its entry meanwhile.
  const std::shared_ptr<const whatwg_url::ParseResult> shared = parse_url(args.url);
  const whatwg_url::ParseResult& parsed = *shared;
  // Tested before the proxy settings are looked at, so a malformed custom proxy cannot fail a send
  // to a private host.
  if (request_log::url_uses_private_host(parsed)) {
    out.attempt = send_with_client(*direct_http_client(), args.method, args.url, parsed, args.headers, args.body,
                                   args.multipart_parts, cancel);
    return out;
  }
  std::string custom(args.custom_proxy_url ? trim_white_space(*args.custom_proxy_url) : "");
  if (!custom.empty()) {
    TextResult normalised = normalize_custom_proxy_url(custom);
    if (!normalised.ok) {
      // When normalising fails, the text field holds the error message. A bad custom proxy ends
      // the send; no other route is tried.
      out.attempt.error = normalised.text;
      return out;
    }
    ClientResult client = custom_proxy_http_client(normalised.text, trimmed_user_name(args.custom_proxy_username),
                                                   given_password(args.custom_proxy_password));
    if (!client.client) {
      out.attempt.error = client.error;
      return out;
    }
    out.attempt = send_with_client(*client.client, args.method, args.url, parsed, args.headers, args.body,
                                   args.multipart_parts, cancel);
    out.use_proxy = true;
    return out;
  }
  if (args.use_system_proxy) {
    out.attempt = send_with_client(*proxy_http_client(), args.method, args.url, parsed, args.headers, args.body,
                                   args.multipart_parts, cancel);
    out.use_proxy = true;
    // Without a response the error's prefix decides. A cancel, an unreadable multipart file or a
    // body decoding error lacks the prefix, so none of them starts a second attempt.
    bool fall_back = out.attempt.response ? statuses_fall_back(out.attempt.response->status)
                                          : out.attempt.error.rfind("NetworkError:", 0) == 0;
    if (fall_back) {
      // The second result replaces the first whatever it is: a 502 through the proxy followed by a
      // failed direct connection is reported as that failure. The request is built afresh, so
      // multipart files are read again and a new 20-second deadline starts.
      out.attempt = send_with_client(*direct_http_client(), args.method, args.url, parsed, args.headers, args.body,
                                     args.multipart_parts, cancel);
      out.use_proxy = false;
    }
    return out;
  }
  out.attempt = send_with_client(*direct_http_client(), args.method, args.url, parsed, args.headers, args.body,
                                 args.multipart_parts, cancel);
  return out;
}

CommandOutcome send_http_request(const SendHttpRequestArgs& args, ArrivalRegistration registration) {
  if (!registration.valid()) registration = register_send_on_arrival(args.request_id);
  if (registration.poisoned()) return CommandOutcome::error(kRegistryPoisoned);
  const std::string id = registration.id();
  CancelFlag flag = registration.flag();
  registration.release();
  auto start = std::chrono::steady_clock::now();

  InnerOutcome outcome = send_http_request_inner(args, flag);
  // Error texts quote addresses: no user name or password leaves the engine in them.
  if (!outcome.attempt.response) outcome.attempt.error = request_log::scrub_url_credentials(outcome.attempt.error, args.url);

  // Done for answered and failed sends alike, before the address lookup and the logging. If the
  // removal fails, even an answered request ends as this error and is not logged.
  if (!cancel_registry().remove(id)) return CommandOutcome::error(kRegistryPoisoned);

  if (args.log_request) {
    auto [client, via_proxy] = lookup_route(args, outcome);
    std::optional<std::string> ip = request_log::resolve_egress_ip(*client, via_proxy);
    const AttemptOutcome& a = outcome.attempt;
    if (a.response) {
      request_log::append_request_log(request_log::build_log_entry(
          args.method, args.url, a.response->status, a.response->time_ms, a.response->status_text,
          a.response->size_bytes, outcome.use_proxy, ip, std::nullopt));
    } else {
      request_log::append_request_log(request_log::build_log_entry(args.method, args.url, 0, elapsed_ms(start), "", 0,
                                                                   false, ip, a.error));
    }
  }

  if (outcome.attempt.response) {
    HttpResponseInfo& response = *outcome.attempt.response;
    if (args.body_by_url) {
      // A moved-from string has an unspecified value, hence the clear. size_bytes was set during
      // the attempt and still gives the raw length.
      response.body_url = hold_response_body(std::move(response.body));
      response.body.clear();
    }
    return CommandOutcome::json(to_json(response));
  }
  return CommandOutcome::error(outcome.attempt.error);
}

CommandOutcome send_http_request(const SendHttpRequestArgs& args) {
  return send_http_request(args, register_send_on_arrival(args.request_id));
}

CommandOutcome cancel_http_request(const std::string& request_id) {
  if (!cancel_registry().cancel(request_id)) return CommandOutcome::error(kRegistryPoisoned);
  return CommandOutcome::null();
}

}  // namespace kobu::http_engine
