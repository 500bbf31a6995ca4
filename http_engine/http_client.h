// A shared HTTP client: one libcurl multi handle (and so one connection pool) driven by
// one event-loop thread of its own. Tasks on any thread start exchanges on it and wait
// for their progress; the loop thread alone touches the multi handle.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kobu::http_engine {

inline constexpr const char* kUserAgent = "Kobu-Desktop/1.0";

// A proxy as the client speaks to it.
struct ProxyTarget {
  std::string scheme;  // http, https, socks5 or socks5h
  std::string host;    // serialised; IPv6 in brackets
  std::uint16_t port = 0;
  std::optional<std::string> username;  // decoded
  std::optional<std::string> password;  // decoded
};

struct ClientSettings {
  enum class Proxy {
    None,         // connect straight to every host; environment proxies ignored
    Fixed,        // every URL through `proxy`; NO_PROXY ignored
    Environment,  // libcurl's own reading of the proxy environment variables
  };
  Proxy mode = Proxy::None;
  std::optional<ProxyTarget> proxy;
};

struct MimePart {
  std::string name;
  std::string data;
  std::optional<std::string> file_name;  // set for a file part
};

// One request without redirects, as handed to the client.
struct HopRequest {
  std::string method;  // upper case
  std::string url;     // serialised absolute http(s) URL
  std::vector<std::pair<std::string, std::string>> headers;  // sent as given, in order
  // libcurl's own header fields to leave out (Expect, a form Content-Type).
  std::vector<std::string> suppressed_defaults;
  enum class Body { None, Text, Multipart } body_kind = Body::None;
  std::string body;
  std::vector<MimePart> parts;
  std::optional<std::chrono::milliseconds> timeout;  // whole exchange
  std::optional<std::chrono::seconds> idle_timeout;  // no bytes moving for this long
};

class HttpClient;

// The progress of one exchange, shared by the waiting task and the loop thread.
class Exchange {
 public:
  enum class State { Pending, Head, Done };

  // Waits until the response head has arrived or the exchange ended, at most `limit`.
  State wait_head(std::chrono::milliseconds limit);
  // Waits until the exchange ended; CURLE_OK when the whole body arrived.
  CURLcode wait_done();
  // Waits for body bytes (or the end, or `limit`) and moves what arrived into `out`.
  // Returns false once the exchange has ended and nothing is left.
  bool take_body(std::string& out, std::chrono::milliseconds limit);

  // Valid once the head has arrived.
  long status() const { return status_; }
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
  // libcurl's result and its text; valid once ended.
  CURLcode result() const { return result_; }
  std::string error_text() const;
  // Bytes received so far.
  std::uint64_t received() const;

 private:
  friend class HttpClient;
  static size_t on_header(char* data, size_t size, size_t count, void* self);
  static size_t on_body(char* data, size_t size, size_t count, void* self);
  void finish(CURLcode code);

  CURL* easy_ = nullptr;
  curl_slist* header_list_ = nullptr;
  curl_mime* mime_ = nullptr;
  HopRequest request_;
  char error_buffer_[CURL_ERROR_SIZE] = {0};

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::Pending;
  CURLcode result_ = CURLE_OK;
  long status_ = 0;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::string body_;
  std::uint64_t received_ = 0;
};

class HttpClient {
 public:
  // nullptr, with `error` filled, when libcurl or the loop thread cannot be set up.
  static std::shared_ptr<HttpClient> create(ClientSettings settings, std::string* error = nullptr);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const ClientSettings& settings() const { return settings_; }

  // Starts one exchange. A request libcurl refuses ends at once with its error.
  std::shared_ptr<Exchange> start(HopRequest request);
  // Drops an exchange still in flight; the connection is closed.
  void abort(const std::shared_ptr<Exchange>& exchange);

 private:
  explicit HttpClient(ClientSettings settings) : settings_(std::move(settings)) {}
  void run();
  void configure(Exchange& ex);

  ClientSettings settings_;
  CURLM* multi_ = nullptr;
  std::thread loop_;
  std::mutex queue_mutex_;
  std::deque<std::shared_ptr<Exchange>> to_add_;
  std::deque<std::shared_ptr<Exchange>> to_remove_;
  bool stopping_ = false;
  std::vector<std::shared_ptr<Exchange>> running_;
};

}  // namespace kobu::http_engine
