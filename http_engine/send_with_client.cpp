/*
 * Makes one HTTP attempt over a given client and turns it into either a response record or an
 * error text. The request is built first, then sent, and the call blocks until the whole body has
 * arrived. The cancel flag is checked at the start and again once the response head is in, and is
 * also handed to the fetch. Error texts matter to the caller: those starting with the network
 * prefix may lead it to try another route.
 */
#include "http_engine/send_with_client.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "http_engine/body_text.h"
#include "http_engine/fetch.h"
#include "http_engine/url_cache.h"
#include "http_engine/os_error.h"
#include "http_engine/reason_phrase.h"
#include "http_engine/white_space.h"
#include "src/whatwg_url/url.h"

namespace kobu::http_engine {
namespace {

// send_http_request_inner compares this prefix up to the colon to decide on a direct retry, so the
// two must change together.
constexpr const char* kNetworkError = "NetworkError: ";

#ifndef KOBU_RESPONSE_BODY_LIMIT_MIB
#define KOBU_RESPONSE_BODY_LIMIT_MIB 256
#endif
// Widening to size_t before multiplying keeps the product out of int, which a setting of 2048
// would overflow. The default of 256 gives 268435456 bytes.
constexpr std::size_t kBuiltInBodyLimit = std::size_t{KOBU_RESPONSE_BODY_LIMIT_MIB} * 1024 * 1024;
std::atomic<std::size_t> g_body_limit_for_test{0};

// Changes ASCII letters only and ignores the locale, so other bytes pass through untouched.
std::string to_lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The map's keys are case-sensitive, so a lookup by key would miss "EXPECT" when asked for
// "expect"; hence the scan.
bool has_header(const std::map<std::string, std::string>& headers, const char* name) {
  for (const auto& [n, v] : headers) {
    if (strcasecmp(n.c_str(), name) == 0) return true;
  }
  return false;
}

// Reads a whole file; on failure fills `error` with the system's text.
bool read_file(const std::string& path, std::string& out, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // The error number is turned into text before the descriptor is closed, here and in the read
    // loop, because a later call may overwrite errno.
    error = os_error_text(errno);
    return false;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the read before any data was transferred, so it is simply repeated.
      if (errno == EINTR) continue;
      error = os_error_text(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

std::size_t response_body_limit() {
  // Relaxed order is enough, since no other data is published together with this number.
  std::size_t test = g_body_limit_for_test.load(std::memory_order_relaxed);
  return test ? test : kBuiltInBodyLimit;
}

void set_response_body_limit_for_test(std::size_t bytes) { g_body_limit_for_test.store(bytes); }

double elapsed_ms(std::chrono::steady_clock::time_point since) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - since);
  // For 1.5 seconds, whole is 1 and rest is 500000000, which gives 1500.0.
  long long whole = ns.count() / 1000000000LL, rest = ns.count() % 1000000000LL;
  return (static_cast<double>(whole) + static_cast<double>(rest) / 1e9) * 1000.0;
}

// Matches without regard to ASCII case and without trimming: "patch" becomes "PATCH", while
// "TRACE" or " post" becomes "GET".
std::string normalise_method(const std::string& method) {
  std::string upper = method;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  static const char* known[] = {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"};
  for (const char* k : known) {
    if (upper == k) return upper;
  }
  return "GET";
}

// Accepts the token characters HTTP allows in a field name, so an empty name, a space or a colon
// is refused.
bool is_valid_header_name(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    bool tchar = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                 std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    if (!tchar) return false;
  }
  return true;
}

// Refuses control characters other than tab. CR and LF are among them, so a value cannot begin
// another header line. Bytes from 0x80 up and an empty value pass.
bool is_valid_header_value(const std::string& value) {
  for (unsigned char c : value) {
    if ((c < 0x20 && c != 0x09) || c == 0x7F) return false;
  }
  return true;
}

std::map<std::string, std::string> response_header_map(
    const std::vector<std::pair<std::string, std::string>>& fields) {
  std::map<std::string, std::string> map;
  for (const auto& [name, value] : fields) {
    bool visible = true;
    for (unsigned char c : value) visible = visible && (c == 0x09 || (c >= 0x20 && c <= 0x7E));
    // A field with any other byte is dropped whole, and an earlier visible value of the same name
    // stays in the map.
    if (!visible) continue;
    map[to_lower(name)] = value;
  }
  return map;
}

AttemptOutcome send_with_client(HttpClient& client, std::string method, const std::string& url,
                                const std::map<std::string, std::string>& headers,
                                const std::optional<std::string>& body,
                                const std::optional<std::vector<MultipartPartPayload>>& parts,
                                const CancelFlag& cancel) {
  // The temporary shared pointer lives until the end of this full expression, so the parsed result
  // outlasts the call that borrows it.
  return send_with_client(client, std::move(method), url, *parse_url(url), headers, body, parts,
                          cancel);
}

AttemptOutcome send_with_client(HttpClient& client, std::string method, const std::string&,
                                const whatwg_url::ParseResult& parsed, const std::map<std::string, std::string>& headers,
                                const std::optional<std::string>& body,
                                const std::optional<std::vector<MultipartPartPayload>>& parts,
                                const CancelFlag& cancel) {
  auto fail = [](std::string text) { return AttemptOutcome{std::nullopt, std::move(text)}; };
  // An empty cancel pointer means that the send cannot be cancelled.
  if (cancel && cancel->load()) return fail(kRequestCancelled);

  FetchRequest request;
  request.method = normalise_method(method);

  // Faults of the URL and the headers surface only when the request is sent (after the
  // files have been read), as the HTTP client keeps them until then. The product header
  // takes the place of a user header of exactly its name.
  bool headers_ok = true;
  request.headers.reserve(headers.size() + 1);
  for (const auto& [name, value] : headers) {
    if (name == "Kobu") continue;
    // A multipart Content-Type must name the boundary used in the body, which a caller's own
    // header cannot know.
    if (parts && strcasecmp(name.c_str(), "content-type") == 0) continue;
    if (!is_valid_header_name(name) || !is_valid_header_value(value)) headers_ok = false;
    request.headers.emplace_back(name, value);
  }
  request.headers.emplace_back("Kobu", "Desktop-Client");

  // Parts take precedence over a text body, even when the list is empty.
  if (parts) {
    request.body_kind = HopRequest::Body::Multipart;
    auto form = std::make_shared<std::vector<MimePart>>();
    for (const auto& part : *parts) {
      MimePart mp;
      mp.name = part.field_name;
      if (part.kind == "file") {
        if (!part.file_path || is_blank(*part.file_path)) return fail("Multipart file path is missing");
        std::string error;
        if (!read_file(*part.file_path, mp.data, error)) {
          return fail("Read file failed (" + *part.file_path + "): " + error);
        }
        mp.file_name = (part.file_name && !is_blank(*part.file_name)) ? *part.file_name : "file";
      } else {
        mp.data = part.value.value_or("");
      }
      form->push_back(std::move(mp));
    }
    request.parts = std::move(form);
    // Content-Type is left out of the suppressed defaults here, because the multipart body needs
    // the generated one.
    if (!has_header(headers, "expect")) request.suppressed_defaults.push_back("Expect");
  } else if (body && !body->empty()) {
    request.body_kind = HopRequest::Body::Text;
    request.body = std::make_shared<const std::string>(*body);
    // libcurl would add a form content type and an Expect of its own to a body.
    if (!has_header(headers, "content-type")) request.suppressed_defaults.push_back("Content-Type");
    if (!has_header(headers, "expect")) request.suppressed_defaults.push_back("Expect");
  }

  if (!parsed) return fail(std::string(kNetworkError) + "builder error");
  if (!headers_ok) return fail(std::string(kNetworkError) + "builder error");
  const whatwg_url::Url& target = parsed.value();
  // A URL may parse well and still be refused here, as one with the ftp scheme is.
  if ((target.scheme() != "http" && target.scheme() != "https") || !target.host() || target.host()->empty()) {
    return fail(std::string(kNetworkError) + "builder error for url (" + target.href() + ")");
  }
  request.url = target;

  auto start = std::chrono::steady_clock::now();
  FetchOptions options;
  // Counted from after the multipart files were read, so slow disk reads do not use up the 20
  // seconds.
  options.deadline = start + kTotalTimeout;
  options.cancel = cancel.get();
  options.max_body = response_body_limit();
  FetchResult head = fetch_head(client, std::move(request), options);
  switch (head.kind) {
    case FetchResult::Kind::Cancelled:
      return fail(kRequestCancelled);
    case FetchResult::Kind::SendFailed:
      if (!head.failure.empty()) return fail(kNetworkError + head.failure);
      return fail(std::string(kNetworkError) + "error sending request for url (" + head.url + ")");
    case FetchResult::Kind::RedirectFailed:
      return fail(std::string(kNetworkError) + "error following redirect for url (" + head.url + ")");
    case FetchResult::Kind::Head:
      break;
  }
  std::shared_ptr<Exchange> ex = head.exchange;
  // The flag may have been set just as the head arrived; the exchange is still running then and
  // has to be aborted.
  if (cancel && cancel->load()) {
    client.abort(ex);
    return fail(kRequestCancelled);
  }
  HttpResponseInfo info;
  // Taken before the wait for the body, so the time covers the request up to the response head
  // only.
  info.time_ms = elapsed_ms(start);
  info.status = static_cast<std::uint16_t>(ex->status());
  info.status_text = std::string(reason_phrase(info.status));
  info.headers = response_header_map(ex->headers());
  // The map's names are already lower case. A content type that is missing, or was dropped for its
  // bytes, becomes "text/plain".
  auto ct = info.headers.find("content-type");
  info.content_type = ct != info.headers.end() ? ct->second : "text/plain";

  if (ex->wait_done() != CURLE_OK) {
    std::string failure = ex->failure();
    if (!failure.empty()) return fail(kNetworkError + failure);
    // This text carries no network prefix, so a body that breaks off does not cause a direct
    // retry.
    return fail("error decoding response body");
  }
  std::string bytes;
  // The transfer has finished by now, so no waiting time is needed.
  ex->take_body(bytes, std::chrono::milliseconds(0));
  ex.reset();
  // Counted before the bytes are moved into the text conversion, so it is the raw size and may
  // differ from the text's length.
  info.size_bytes = bytes.size();
  info.body = body_text(std::move(bytes));
  return AttemptOutcome{std::move(info), {}};
}

}  // namespace kobu::http_engine
