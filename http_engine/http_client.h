// A shared HTTP client: its settings and a pool of connection slots that keep their
// connections alive between exchanges.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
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
  // The whole body is kept for the caller, up to this many bytes; the exchange fails
  // beyond. Without it the caller takes the body in pieces and nothing bounds it.
  std::optional<std::size_t> max_body;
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
  std::chrono::steady_clock::time_point idle_since;
};

// Idle slots a client keeps, and for how long; more would only hold descriptors.
inline constexpr std::size_t kMaxIdleSlots = 4;
inline constexpr std::chrono::seconds kIdleSlotAge{60};
// Descriptors one live slot may hold: its multi handle's wake-up pair, its connection and
// a resolver's pair while a name is looked up.
inline constexpr int kDescriptorsPerSlot = 4;

// Slots alive in the whole process, against what the descriptor limit leaves for them.
std::size_t live_slots();
std::size_t slot_limit();

class SlotPool {
 public:
  ~SlotPool();
  // The idle slot last used for `origin`, else the one used last, else a new one while
  // the process's slot budget allows. Otherwise waits up to `limit` for one and answers
  // nullptr when none came.
  std::unique_ptr<ClientSlot> take(const std::string& origin, std::chrono::milliseconds limit);
  // Keeps a sound slot idle (within kMaxIdleSlots); a slot in doubt is destroyed.
  void give_back(std::unique_ptr<ClientSlot> slot, bool sound);
  std::size_t idle_count();

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<ClientSlot>> idle_;  // oldest first
  std::size_t waiting_ = 0;                        // takers waiting for the budget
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

  // Ends a wait of wait_head early; safe from any thread while the exchange is alive.
  void wake();

  // libcurl's callbacks; they never let an exception through.
  static size_t on_header(char* data, size_t size, size_t count, void* self);
  static size_t on_body(char* data, size_t size, size_t count, void* self);

  // Whether the final response head arrived, even when the exchange has ended since
  // (a body cut short in the same read as its head).
  bool has_head() const { return status_ != 0; }
  // Valid once the head has arrived.
  long status() const { return status_; }
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
  // libcurl's result; valid once ended.
  CURLcode result() const { return result_; }
  // Set when the exchange was ended by the engine itself while data arrived (the body
  // limit, memory running out): what went wrong, for a "NetworkError: " text; else empty.
  std::string failure() const;

 private:
  friend class HttpClient;
  // One round of work, waiting at most `limit` for sockets.
  void drive(std::chrono::milliseconds limit);
  void finish(CURLcode code);
  void release();
  // Gets a slot for a queued exchange, waiting at most `limit`, and starts it.
  void start_queued(std::chrono::milliseconds limit);
  void configure(const HopRequest& r);
  void begin(const HopRequest& r);
  bool head_complete();

  std::shared_ptr<const ClientSettings> settings_;
  std::shared_ptr<SlotPool> pool_;
  // Changed only by the driving thread, under wake_mutex_ so that wake() can reach it.
  std::unique_ptr<ClientSlot> slot_;
  std::mutex wake_mutex_;
  std::atomic<bool> woken_{false};
  // A request that waits for a slot, and when its whole time runs out.
  std::optional<HopRequest> queued_;
  std::optional<std::chrono::steady_clock::time_point> queued_deadline_;
  std::string origin_;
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
  std::optional<std::size_t> max_body_;
  bool head_request_ = false;
  enum class Failure { None, BodyLimit, OutOfMemory, Callback } failure_ = Failure::None;
  // libcurl's state is not trusted after a failure of its own; the slot is then destroyed.
  bool in_doubt_ = false;
  // With an idle time-out, the exchange ends when nothing arrives for that long.
  std::optional<std::chrono::seconds> idle_timeout_;
  std::chrono::steady_clock::time_point last_activity_;
};

// The text of a body that outgrew its limit: "response body exceeds N MiB".
std::string body_limit_text(std::size_t limit);

// Tests only: the next body bytes any exchange receives fail as if memory ran out.
void fail_next_body_for_test();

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
  // Idle slots kept (tests).
  std::size_t idle_slots() { return pool_->idle_count(); }

 private:
  explicit HttpClient(ClientSettings settings)
      : settings_(std::make_shared<const ClientSettings>(std::move(settings))), pool_(std::make_shared<SlotPool>()) {}

  std::shared_ptr<const ClientSettings> settings_;
  std::shared_ptr<SlotPool> pool_;
};

}  // namespace kobu::http_engine
