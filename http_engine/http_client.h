// A shared HTTP client: its settings and a pool of connection slots that keep their
// connections alive between exchanges.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kobu::http_engine {

inline constexpr const char* kUserAgentLine = "User-Agent: Kobu-Desktop/1.0";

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
  // Shared, not copied, between the hops of one exchange.
  std::shared_ptr<const std::string> body;
  std::shared_ptr<const std::vector<MimePart>> parts;
  std::optional<std::chrono::milliseconds> timeout;  // whole exchange
  std::optional<std::chrono::seconds> idle_timeout;  // nothing received for this long
};

// One connection slot of a client: a multi handle (its connection cache) and the easy
// handle that runs on it. A task holds a slot for one exchange and drives it itself, so
// no thread hand-off sits between a request and its answer; idle slots keep their live
// connections for the next exchange.
struct ClientSlot {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  std::string origin;  // scheme://host:port of the last exchange
  bool configured = false;
};

class SlotPool {
 public:
  ~SlotPool();
  // The idle slot last used for `origin`, else the one used last, else a new one.
  std::unique_ptr<ClientSlot> take(const std::string& origin);
  void give_back(std::unique_ptr<ClientSlot> slot);

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<ClientSlot>> idle_;
};

class HttpClient;

// One exchange, driven by the thread that waits on it (one thread at a time).
class Exchange {
 public:
  enum class State { Pending, Head, Done };
  ~Exchange();

  // Drives the exchange until the response head has arrived or it ended, at most `limit`.
  State wait_head(std::chrono::milliseconds limit);
  // Drives it to its end; CURLE_OK when the whole body arrived.
  CURLcode wait_done();
  // Drives it until body bytes arrived (or the end, or `limit`) and moves them into `out`.
  // Returns false once the exchange has ended and nothing is left.
  bool take_body(std::string& out, std::chrono::milliseconds limit);
  // Drops the exchange; a connection still in use is closed.
  void abort();

  // Whether the final response head arrived, even when the exchange has ended since
  // (a body cut short in the same read as its head).
  bool has_head() const { return status_ != 0; }
  // Valid once the head has arrived.
  long status() const { return status_; }
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
  // libcurl's result; valid once ended.
  CURLcode result() const { return result_; }

 private:
  friend class HttpClient;
  static size_t on_header(char* data, size_t size, size_t count, void* self);
  static size_t on_body(char* data, size_t size, size_t count, void* self);
  // One round of work, waiting at most `limit` for sockets.
  void drive(std::chrono::milliseconds limit);
  void finish(CURLcode code);
  void release();

  std::shared_ptr<SlotPool> pool_;
  std::unique_ptr<ClientSlot> slot_;
  curl_slist* header_list_ = nullptr;
  curl_mime* mime_ = nullptr;
  // What libcurl reads from while the exchange runs.
  std::shared_ptr<const std::string> body_source_;
  std::shared_ptr<const std::vector<MimePart>> parts_source_;

  State state_ = State::Pending;
  CURLcode result_ = CURLE_OK;
  long status_ = 0;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::string body_;
  // With an idle time-out, the exchange ends when nothing arrives for that long.
  std::optional<std::chrono::seconds> idle_timeout_;
  std::chrono::steady_clock::time_point last_activity_;
};

class HttpClient {
 public:
  // nullptr, with `error` filled, when libcurl cannot be set up.
  static std::shared_ptr<HttpClient> create(ClientSettings settings, std::string* error = nullptr);
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts one exchange. A request libcurl refuses ends at once with its error.
  std::shared_ptr<Exchange> start(const HopRequest& request);
  // Drops an exchange still in flight; the connection is closed.
  void abort(const std::shared_ptr<Exchange>& exchange) { exchange->abort(); }

 private:
  explicit HttpClient(ClientSettings settings)
      : settings_(std::move(settings)), pool_(std::make_shared<SlotPool>()) {}
  void configure_slot(ClientSlot& slot);
  void configure(Exchange& ex, const HopRequest& r);

  ClientSettings settings_;
  std::shared_ptr<SlotPool> pool_;
};

}  // namespace kobu::http_engine
