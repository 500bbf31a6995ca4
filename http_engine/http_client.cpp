#include "http_engine/http_client.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <thread>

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

}  // namespace

// ---- SlotPool ----

SlotPool::~SlotPool() {
  for (auto& slot : idle_) {
    if (slot->easy) curl_easy_cleanup(slot->easy);
    if (slot->multi) curl_multi_cleanup(slot->multi);
  }
}

std::unique_ptr<ClientSlot> SlotPool::take(const std::string& origin) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      auto it = std::find_if(idle_.rbegin(), idle_.rend(), [&](const auto& s) { return s->origin == origin; });
      auto pick = it != idle_.rend() ? std::prev(it.base()) : std::prev(idle_.end());
      std::unique_ptr<ClientSlot> slot = std::move(*pick);
      idle_.erase(pick);
      return slot;
    }
  }
  auto slot = std::make_unique<ClientSlot>();
  slot->multi = curl_multi_init();
  slot->easy = curl_easy_init();
  if (!slot->multi || !slot->easy) {
    if (slot->easy) curl_easy_cleanup(slot->easy);
    if (slot->multi) curl_multi_cleanup(slot->multi);
    return nullptr;
  }
  return slot;
}

void SlotPool::give_back(std::unique_ptr<ClientSlot> slot) {
  std::lock_guard<std::mutex> lock(mutex_);
  idle_.push_back(std::move(slot));
}

// ---- Exchange ----

size_t Exchange::on_header(char* data, size_t size, size_t count, void* self) {
  auto* ex = static_cast<Exchange*>(self);
  size_t total = size * count;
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
    return total;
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
}

size_t Exchange::on_body(char* data, size_t size, size_t count, void* self) {
  auto* ex = static_cast<Exchange*>(self);
  size_t total = size * count;
  if (ex->idle_timeout_) ex->last_activity_ = std::chrono::steady_clock::now();
  ex->body_.append(data, total);
  return total;
}

void Exchange::release() {
  if (!slot_) return;
  curl_multi_remove_handle(slot_->multi, slot_->easy);
  // Nothing of this exchange may stay referenced by the idle handle.
  curl_easy_setopt(slot_->easy, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(slot_->easy, CURLOPT_POSTFIELDS, nullptr);
  if (mime_) curl_easy_setopt(slot_->easy, CURLOPT_MIMEPOST, nullptr);
  curl_easy_setopt(slot_->easy, CURLOPT_PRIVATE, nullptr);
  if (header_list_) curl_slist_free_all(header_list_);
  if (mime_) curl_mime_free(mime_);
  header_list_ = nullptr;
  mime_ = nullptr;
  pool_->give_back(std::move(slot_));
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

void Exchange::drive(std::chrono::milliseconds limit) {
  if (state_ == State::Done || !slot_) return;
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
  curl_multi_perform(slot_->multi, &running);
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
  auto slot = client->pool_->take("");
  if (!slot) {
    if (error) *error = "could not create a connection pool";
    return nullptr;
  }
  client->pool_->give_back(std::move(slot));
  return client;
}

void HttpClient::configure_slot(ClientSlot& slot) {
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
  switch (settings_.mode) {
    case ClientSettings::Proxy::None:
      curl_easy_setopt(e, CURLOPT_PROXY, "");
      break;
    case ClientSettings::Proxy::Fixed: {
      const ProxyTarget& p = *settings_.proxy;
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

void HttpClient::configure(Exchange& ex, const HopRequest& r) {
  // Every option that differs between exchanges is set each time, so a slot needs no reset.
  CURL* e = ex.slot_->easy;
  ex.body_source_ = r.body;
  ex.parts_source_ = r.parts;
  curl_easy_setopt(e, CURLOPT_PRIVATE, &ex);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &ex);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &ex);
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());

  for (const auto& [name, value] : r.headers) {
    // libcurl drops "Name:" with nothing but blanks after it; "Name;" sends it empty.
    bool blank = value.find_first_not_of(" \t") == std::string::npos;
    std::string line = blank ? name + ";" : name + ": " + value;
    ex.header_list_ = curl_slist_append(ex.header_list_, line.c_str());
  }
  // The client's user agent, unless the request brings its own.
  bool own_agent = false;
  for (const auto& h : r.headers) own_agent = own_agent || strcasecmp(h.first.c_str(), "user-agent") == 0;
  if (!own_agent) ex.header_list_ = curl_slist_append(ex.header_list_, kUserAgentLine);
  for (const auto& name : r.suppressed_defaults) {
    ex.header_list_ = curl_slist_append(ex.header_list_, (name + ":").c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, ex.header_list_);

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
    ex.mime_ = curl_mime_init(e);
    for (const auto& part : *r.parts) {
      curl_mimepart* mp = curl_mime_addpart(ex.mime_);
      curl_mime_name(mp, part.name.c_str());
      curl_mime_data(mp, part.data.data(), part.data.size());
      if (part.file_name) {
        curl_mime_filename(mp, part.file_name->c_str());
        curl_mime_type(mp, "application/octet-stream");
      }
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, ex.mime_);
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    if (r.method != "GET") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }

  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.timeout ? static_cast<long>(std::max<long long>(1, r.timeout->count())) : 0L);
  ex.idle_timeout_ = r.idle_timeout;
  ex.last_activity_ = std::chrono::steady_clock::now();
}

std::shared_ptr<Exchange> HttpClient::start(const HopRequest& request) {
  auto ex = std::make_shared<Exchange>();
  ex->pool_ = pool_;
  std::string origin = origin_of(request.url);
  ex->slot_ = pool_->take(origin);
  if (!ex->slot_) {
    ex->state_ = Exchange::State::Done;
    ex->result_ = CURLE_FAILED_INIT;
    return ex;
  }
  ex->slot_->origin = std::move(origin);
  if (!ex->slot_->configured) configure_slot(*ex->slot_);
  configure(*ex, request);
  CURLMcode added = curl_multi_add_handle(ex->slot_->multi, ex->slot_->easy);
  if (added != CURLM_OK) {
    ex->release();
    ex->state_ = Exchange::State::Done;
    ex->result_ = CURLE_FAILED_INIT;
  }
  return ex;
}

}  // namespace kobu::http_engine
