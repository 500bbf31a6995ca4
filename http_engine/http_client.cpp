#include "http_engine/http_client.h"

#include <sys/resource.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <new>

#include "http_engine/large_buffer.h"

namespace kobu::http_engine {
namespace {

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string_view strip_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

std::string_view trim_ows(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// scheme://host:port of an absolute URL text, for picking a slot with a warm connection.
std::string origin_of(const std::string& url) {
  size_t scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return url;
  size_t end = url.find_first_of("/?#", scheme_end + 3);
  std::string authority = url.substr(scheme_end + 3, end == std::string::npos ? std::string::npos : end - scheme_end - 3);
  size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  return url.substr(0, scheme_end + 3) + authority;
}

// The process's slot budget: every live slot, idle or busy, of every client.
struct Budget {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t live = 0;
  std::uint64_t generation = 0;  // bumped whenever a slot may have become available
  std::atomic<std::size_t> waiting{0};
};

Budget& budget() {
  static Budget* b = new Budget();  // never destroyed: slots may go away during exit
  return *b;
}

void notify_budget() {
  Budget& b = budget();
  {
    std::lock_guard<std::mutex> lock(b.mutex);
    ++b.generation;
  }
  b.changed.notify_all();
}

std::unique_ptr<ClientSlot> new_slot() {
  auto slot = std::make_unique<ClientSlot>();
  slot->multi = curl_multi_init();
  slot->easy = curl_easy_init();
  if (!slot->multi || !slot->easy) {
    if (slot->easy) curl_easy_cleanup(slot->easy);
    if (slot->multi) curl_multi_cleanup(slot->multi);
    return nullptr;
  }
  // One connection per slot, so a slot never holds more descriptors than it is counted for.
  curl_multi_setopt(slot->multi, CURLMOPT_MAXCONNECTS, 1L);
  return slot;
}

void destroy_slot(std::unique_ptr<ClientSlot> slot) {
  if (!slot) return;
  curl_multi_remove_handle(slot->multi, slot->easy);
  curl_easy_cleanup(slot->easy);
  curl_multi_cleanup(slot->multi);
  slot.reset();
  Budget& b = budget();
  {
    std::lock_guard<std::mutex> lock(b.mutex);
    --b.live;
    ++b.generation;
  }
  b.changed.notify_all();
}

std::atomic<bool> g_fail_next_body{false};

void configure_slot(ClientSlot& slot, const ClientSettings& settings) {
  // What stays the same for every exchange of this client is set once per slot.
  CURL* e = slot.easy;
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Exchange::on_header);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Exchange::on_body);
  switch (settings.mode) {
    case ClientSettings::Proxy::None:
      curl_easy_setopt(e, CURLOPT_PROXY, "");
      break;
    case ClientSettings::Proxy::Fixed: {
      const ProxyTarget& p = *settings.proxy;
      std::string url = p.scheme + "://" + p.host + ":" + std::to_string(p.port);
      curl_easy_setopt(e, CURLOPT_PROXY, url.c_str());  // libcurl keeps its own copy
      curl_easy_setopt(e, CURLOPT_NOPROXY, "");
      if (p.username) {
        curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, p.username->c_str());
        curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, p.password ? p.password->c_str() : "");
      }
      break;
    }
  }
  slot.configured = true;
}

// A Content-Length value, when it is one plain decimal number.
std::optional<std::size_t> declared_length(const std::vector<std::pair<std::string, std::string>>& headers) {
  for (const auto& [name, value] : headers) {
    if (name.size() != 14 || strcasecmp(name.c_str(), "content-length") != 0) continue;
    if (value.empty() || value.size() > 19) return std::nullopt;
    std::size_t n = 0;
    for (char c : value) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
  }
  return std::nullopt;
}

}  // namespace

std::size_t slot_limit() {
  rlimit rl{};
  if (::getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return 4096;
  // The rest of the process (log and display files, the window, libraries) keeps its share.
  const rlim_t reserve = std::max<rlim_t>(64, rl.rlim_cur / 8);
  if (rl.rlim_cur <= reserve + 8 * kDescriptorsPerSlot) return 8;
  return static_cast<std::size_t>((rl.rlim_cur - reserve) / kDescriptorsPerSlot);
}

std::size_t live_slots() {
  Budget& b = budget();
  std::lock_guard<std::mutex> lock(b.mutex);
  return b.live;
}

std::string body_limit_text(std::size_t limit) {
  return "response body exceeds " + std::to_string(limit / (1024 * 1024)) + " MiB";
}

void fail_next_body_for_test() { g_fail_next_body.store(true); }

// ---- SlotPool ----

SlotPool::~SlotPool() {
  for (auto& slot : idle_) destroy_slot(std::move(slot));
}

std::size_t SlotPool::idle_count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return idle_.size();
}

std::unique_ptr<ClientSlot> SlotPool::take(const std::string& origin, std::chrono::milliseconds limit) {
  Budget& b = budget();
  const auto until = std::chrono::steady_clock::now() + limit;
  bool counted = false;  // counted among the waiters, so a slot given back wakes us
  std::uint64_t seen = 0;
  auto stop_waiting = [&] {
    if (counted) {
      b.waiting.fetch_sub(1);
      std::lock_guard<std::mutex> lock(mutex_);
      --waiting_;
    }
    counted = false;
  };
  for (;;) {
    std::vector<std::unique_ptr<ClientSlot>> aged;
    std::unique_ptr<ClientSlot> slot;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto now = std::chrono::steady_clock::now();
      while (!idle_.empty() && now - idle_.front()->idle_since >= kIdleSlotAge) {
        aged.push_back(std::move(idle_.front()));
        idle_.erase(idle_.begin());
      }
      if (!idle_.empty()) {
        auto it = std::find_if(idle_.rbegin(), idle_.rend(), [&](const auto& s) { return s->origin == origin; });
        auto pick = it != idle_.rend() ? std::prev(it.base()) : std::prev(idle_.end());
        slot = std::move(*pick);
        idle_.erase(pick);
      }
    }
    for (auto& old : aged) destroy_slot(std::move(old));
    if (slot) {
      stop_waiting();
      return slot;
    }
    {
      std::unique_lock<std::mutex> lock(b.mutex);
      if (b.live < slot_limit()) {
        ++b.live;
        lock.unlock();
        stop_waiting();
        slot = new_slot();
        if (!slot) {
          lock.lock();
          --b.live;
        }
        return slot;
      }
      if (std::chrono::steady_clock::now() >= until) {
        lock.unlock();
        stop_waiting();
        return nullptr;
      }
      if (!counted) {
        // Counted first and the idle list looked at again, so a slot given back meanwhile
        // is not missed.
        counted = true;
        b.waiting.fetch_add(1);
        seen = b.generation;
        lock.unlock();
        std::lock_guard<std::mutex> pool_lock(mutex_);
        ++waiting_;
        continue;
      }
      b.changed.wait_until(lock, until, [&] { return b.generation != seen; });
      seen = b.generation;
    }
  }
}

void SlotPool::give_back(std::unique_ptr<ClientSlot> slot, bool sound) {
  if (!sound) {
    destroy_slot(std::move(slot));
    return;
  }
  Budget& b = budget();
  std::vector<std::unique_ptr<ClientSlot>> doomed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    while (!idle_.empty() && now - idle_.front()->idle_since >= kIdleSlotAge) {
      doomed.push_back(std::move(idle_.front()));
      idle_.erase(idle_.begin());
    }
    // A send of another client waiting for the budget gets this slot's share instead.
    if (idle_.size() >= kMaxIdleSlots || b.waiting.load() > waiting_) {
      doomed.push_back(std::move(slot));
    } else {
      slot->idle_since = now;
      idle_.push_back(std::move(slot));
    }
  }
  for (auto& s : doomed) destroy_slot(std::move(s));
  if (doomed.empty() && b.waiting.load() > 0) notify_budget();
}

// ---- Exchange ----

size_t Exchange::on_header(char* data, size_t size, size_t count, void* self) {
  auto* ex = static_cast<Exchange*>(self);
  size_t total = size * count;
  // Nothing may be thrown through libcurl: a failure here ends the transfer instead.
  try {
    if (ex->idle_timeout_) ex->last_activity_ = std::chrono::steady_clock::now();
    std::string_view line = strip_line_end(std::string_view(data, total));
    if (ex->state_ != State::Pending) return total;  // trailers
    if (line.empty()) {
      long code = 0;
      curl_easy_getinfo(ex->slot_->easy, CURLINFO_RESPONSE_CODE, &code);
      if (code >= 100 && code < 200 && code != 101) {
        ex->headers_.clear();  // an interim answer; the real head follows
        return total;
      }
      ex->status_ = code;
      ex->state_ = State::Head;
      return ex->head_complete() ? total : 0;
    }
    if (line.substr(0, 5) == "HTTP/") {
      ex->headers_.clear();
      return total;
    }
    if ((line.front() == ' ' || line.front() == '\t') && !ex->headers_.empty()) {
      // A folded continuation of the previous field.
      auto& value = ex->headers_.back().second;
      value += ' ';
      value += trim_ows(line);
      return total;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return total;
    ex->headers_.emplace_back(std::string(line.substr(0, colon)), std::string(trim_ows(line.substr(colon + 1))));
    return total;
  } catch (const std::bad_alloc&) {
    ex->failure_ = Failure::OutOfMemory;
  } catch (...) {
    ex->failure_ = Failure::Callback;
  }
  ex->in_doubt_ = true;
  return 0;
}

bool Exchange::head_complete() {
  if (!max_body_ || head_request_ || status_ == 204 || status_ == 304) return true;
  // A declared length sizes the body at once, and one beyond the limit ends it unread.
  std::optional<std::size_t> declared = declared_length(headers_);
  if (!declared) return true;
  if (*declared > *max_body_) {
    failure_ = Failure::BodyLimit;
    return false;
  }
  reserve_buffer(body_, *declared);
  return true;
}

size_t Exchange::on_body(char* data, size_t size, size_t count, void* self) {
  auto* ex = static_cast<Exchange*>(self);
  size_t total = size * count;
  try {
    if (g_fail_next_body.load(std::memory_order_relaxed) && g_fail_next_body.exchange(false)) throw std::bad_alloc();
    if (ex->idle_timeout_) ex->last_activity_ = std::chrono::steady_clock::now();
    if (ex->max_body_ && total > *ex->max_body_ - ex->body_.size()) {
      ex->failure_ = Failure::BodyLimit;
      return CURL_WRITEFUNC_ERROR;
    }
    if (ex->max_body_ && ex->body_.size() + total > ex->body_.capacity()) {
      // A body of unknown length grows as a string would, in buffers fit for its size.
      reserve_buffer(ex->body_, std::max(ex->body_.size() + total, 2 * ex->body_.capacity()));
    }
    ex->body_.append(data, total);
    return total;
  } catch (const std::bad_alloc&) {
    ex->failure_ = Failure::OutOfMemory;
  } catch (...) {
    ex->failure_ = Failure::Callback;
  }
  ex->in_doubt_ = true;
  return CURL_WRITEFUNC_ERROR;
}

std::string Exchange::failure() const {
  switch (failure_) {
    case Failure::None:
      return {};
    case Failure::BodyLimit:
      return body_limit_text(max_body_.value_or(0));
    case Failure::OutOfMemory:
      return "out of memory while reading the response";
    case Failure::Callback:
      return "the response could not be read";
  }
  return {};
}

void Exchange::release() {
  queued_.reset();
  if (!slot_) return;
  bool sound = curl_multi_remove_handle(slot_->multi, slot_->easy) == CURLM_OK && !in_doubt_;
  if (sound) {
    // Nothing of this exchange may stay referenced by the idle handle.
    curl_easy_setopt(slot_->easy, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(slot_->easy, CURLOPT_POSTFIELDS, nullptr);
    if (mime_) curl_easy_setopt(slot_->easy, CURLOPT_MIMEPOST, nullptr);
    curl_easy_setopt(slot_->easy, CURLOPT_PRIVATE, nullptr);
  }
  if (header_list_) curl_slist_free_all(header_list_);
  if (mime_) curl_mime_free(mime_);
  header_list_ = nullptr;
  mime_ = nullptr;
  std::unique_ptr<ClientSlot> slot;
  {
    std::lock_guard<std::mutex> lock(wake_mutex_);
    slot = std::move(slot_);
  }
  pool_->give_back(std::move(slot), sound);
}

void Exchange::wake() {
  woken_.store(true);
  std::lock_guard<std::mutex> lock(wake_mutex_);
  if (slot_) curl_multi_wakeup(slot_->multi);
}

void Exchange::finish(CURLcode code) {
  if (state_ == State::Done) return;
  result_ = code;
  state_ = State::Done;
  release();
}

void Exchange::abort() {
  // Removing a transfer that is still running closes its connection.
  finish(CURLE_ABORTED_BY_CALLBACK);
}

Exchange::~Exchange() { abort(); }

void Exchange::start_queued(std::chrono::milliseconds limit) {
  auto now = std::chrono::steady_clock::now();
  if (queued_deadline_) {
    if (now >= *queued_deadline_) {
      finish(CURLE_OPERATION_TIMEDOUT);
      return;
    }
    limit = std::min(limit, std::chrono::duration_cast<std::chrono::milliseconds>(*queued_deadline_ - now) +
                                std::chrono::milliseconds(1));
  }
  std::unique_ptr<ClientSlot> slot = pool_->take(origin_, limit);
  if (!slot) return;
  {
    std::lock_guard<std::mutex> lock(wake_mutex_);
    slot_ = std::move(slot);
  }
  HopRequest request = std::move(*queued_);
  queued_.reset();
  if (queued_deadline_) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*queued_deadline_ - std::chrono::steady_clock::now());
    request.timeout = std::max(std::chrono::milliseconds(1), left);
  }
  begin(request);
}

void Exchange::begin(const HopRequest& request) {
  slot_->origin = origin_;
  if (!slot_->configured) configure_slot(*slot_, *settings_);
  configure(request);
  if (curl_multi_add_handle(slot_->multi, slot_->easy) != CURLM_OK) {
    in_doubt_ = true;
    finish(CURLE_FAILED_INIT);
  }
}

void Exchange::drive(std::chrono::milliseconds limit) {
  if (state_ == State::Done) return;
  if (!slot_) {
    start_queued(limit);
    return;
  }
  int running = 0;
  if (idle_timeout_) {
    auto quiet = std::chrono::steady_clock::now() - last_activity_;
    if (quiet >= *idle_timeout_) {
      finish(CURLE_OPERATION_TIMEDOUT);
      return;
    }
    limit = std::min(limit, std::chrono::duration_cast<std::chrono::milliseconds>(*idle_timeout_ - quiet) +
                                std::chrono::milliseconds(1));
  }
  if (limit.count() > 0) {
    curl_multi_poll(slot_->multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
  }
  if (curl_multi_perform(slot_->multi, &running) != CURLM_OK) {
    in_doubt_ = true;
    finish(CURLE_FAILED_INIT);
    return;
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(slot_->multi, &left)) {
    if (msg->msg == CURLMSG_DONE) {
      finish(msg->data.result);
      return;
    }
  }
}

Exchange::State Exchange::wait_head(std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  drive(std::chrono::milliseconds(0));
  while (state_ == State::Pending) {
    if (woken_.exchange(false)) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    drive(left);
  }
  return state_;
}

CURLcode Exchange::wait_done() {
  drive(std::chrono::milliseconds(0));
  while (state_ != State::Done) drive(std::chrono::milliseconds(1000));
  return result_;
}

bool Exchange::take_body(std::string& out, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  drive(std::chrono::milliseconds(0));
  while (body_.empty() && state_ != State::Done) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    drive(left);
  }
  out.clear();
  out.swap(body_);
  return !(out.empty() && state_ == State::Done);
}

// ---- HttpClient ----

std::shared_ptr<HttpClient> HttpClient::create(ClientSettings settings, std::string* error) {
  global_init();
  std::shared_ptr<HttpClient> client(new HttpClient(std::move(settings)));
  // Check once that libcurl can make what every exchange needs.
  std::unique_ptr<ClientSlot> slot = new_slot();
  if (!slot) {
    if (error) *error = "could not create a connection pool";
    return nullptr;
  }
  curl_easy_cleanup(slot->easy);
  curl_multi_cleanup(slot->multi);
  return client;
}

void Exchange::configure(const HopRequest& r) {
  // Every option that differs between exchanges is set each time, so a slot needs no reset.
  CURL* e = slot_->easy;
  body_source_ = r.body;
  parts_source_ = r.parts;
  max_body_ = r.max_body;
  head_request_ = r.method == "HEAD";
  curl_easy_setopt(e, CURLOPT_PRIVATE, this);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());

  std::string line;
  for (const auto& [name, value] : r.headers) {
    // libcurl drops "Name:" with nothing but blanks after it; "Name;" sends it empty.
    bool blank = value.find_first_not_of(" \t") == std::string::npos;
    line.assign(name);
    if (blank) {
      line += ';';
    } else {
      line += ": ";
      line += value;
    }
    header_list_ = curl_slist_append(header_list_, line.c_str());
  }
  // The client's user agent, unless the request brings its own.
  bool own_agent = false;
  for (const auto& h : r.headers) own_agent = own_agent || strcasecmp(h.first.c_str(), "user-agent") == 0;
  if (!own_agent) header_list_ = curl_slist_append(header_list_, kUserAgentLine);
  for (const auto& name : r.suppressed_defaults) {
    header_list_ = curl_slist_append(header_list_, (name + ":").c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, header_list_);

  curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
  if (r.method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (r.body_kind == HopRequest::Body::Text) {
    curl_easy_setopt(e, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body->size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body->data());
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  } else if (r.body_kind == HopRequest::Body::Multipart) {
    curl_easy_setopt(e, CURLOPT_NOBODY, 0L);
    mime_ = curl_mime_init(e);
    for (const auto& part : *r.parts) {
      curl_mimepart* mp = curl_mime_addpart(mime_);
      curl_mime_name(mp, part.name.c_str());
      curl_mime_data(mp, part.data.data(), part.data.size());
      if (part.file_name) {
        curl_mime_filename(mp, part.file_name->c_str());
        curl_mime_type(mp, "application/octet-stream");
      }
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, mime_);
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    if (r.method != "GET") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }

  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.timeout ? static_cast<long>(std::max<long long>(1, r.timeout->count())) : 0L);
  idle_timeout_ = r.idle_timeout;
  last_activity_ = std::chrono::steady_clock::now();
}

std::shared_ptr<Exchange> HttpClient::start(const HopRequest& request) {
  auto ex = std::make_shared<Exchange>();
  ex->settings_ = settings_;
  ex->pool_ = pool_;
  ex->origin_ = origin_of(request.url);
  ex->slot_ = pool_->take(ex->origin_, std::chrono::milliseconds(0));  // not yet shared
  if (!ex->slot_) {
    // Every slot the descriptor limit allows is busy: the exchange waits for one.
    ex->queued_ = request;
    if (request.timeout) ex->queued_deadline_ = std::chrono::steady_clock::now() + *request.timeout;
    return ex;
  }
  ex->begin(request);
  return ex;
}

}  // namespace kobu::http_engine
