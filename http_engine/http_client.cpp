#include "http_engine/http_client.h"

#include <algorithm>
#include <cstring>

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

}  // namespace

// ---- Exchange ----

size_t Exchange::on_header(char* data, size_t size, size_t count, void* self) {
  auto* ex = static_cast<Exchange*>(self);
  size_t total = size * count;
  std::string_view raw(data, total);
  std::string_view line = strip_line_end(raw);
  std::unique_lock<std::mutex> lock(ex->mutex_);
  if (ex->state_ != State::Pending) return total;  // trailers
  if (line.empty()) {
    long code = 0;
    curl_easy_getinfo(ex->easy_, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 100 && code < 200 && code != 101) {
      ex->headers_.clear();  // an interim answer; the real head follows
      return total;
    }
    ex->status_ = code;
    ex->state_ = State::Head;
    lock.unlock();
    ex->changed_.notify_all();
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
  ex->headers_.emplace_back(std::string(line.substr(0, colon)),
                            std::string(trim_ows(line.substr(colon + 1))));
  return total;
}

size_t Exchange::on_body(char* data, size_t size, size_t count, void* self) {
  auto* ex = static_cast<Exchange*>(self);
  size_t total = size * count;
  {
    std::lock_guard<std::mutex> lock(ex->mutex_);
    ex->body_.append(data, total);
    ex->received_ += total;
  }
  ex->changed_.notify_all();
  return total;
}

void Exchange::finish(CURLcode code) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == State::Done) return;
    result_ = code;
    state_ = State::Done;
  }
  changed_.notify_all();
}

Exchange::State Exchange::wait_head(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, limit, [&] { return state_ != State::Pending; });
  return state_;
}

CURLcode Exchange::wait_done() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return state_ == State::Done; });
  return result_;
}

bool Exchange::take_body(std::string& out, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, limit, [&] { return !body_.empty() || state_ == State::Done; });
  out.clear();
  out.swap(body_);
  return !(out.empty() && state_ == State::Done);
}

std::string Exchange::error_text() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (error_buffer_[0] != '\0') return error_buffer_;
  return curl_easy_strerror(result_);
}

std::uint64_t Exchange::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

// ---- HttpClient ----

std::shared_ptr<HttpClient> HttpClient::create(ClientSettings settings, std::string* error) {
  global_init();
  std::shared_ptr<HttpClient> client(new HttpClient(std::move(settings)));
  client->multi_ = curl_multi_init();
  if (!client->multi_) {
    if (error) *error = "could not create the connection pool";
    return nullptr;
  }
  try {
    client->loop_ = std::thread([raw = client.get()] { raw->run(); });
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  return client;
}

HttpClient::~HttpClient() {
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    stopping_ = true;
  }
  if (multi_) curl_multi_wakeup(multi_);
  if (loop_.joinable()) loop_.join();
  for (auto& ex : running_) {
    curl_multi_remove_handle(multi_, ex->easy_);
    ex->finish(CURLE_ABORTED_BY_CALLBACK);
  }
  for (auto& ex : to_add_) ex->finish(CURLE_ABORTED_BY_CALLBACK);
  if (multi_) curl_multi_cleanup(multi_);
}

void HttpClient::configure(Exchange& ex) {
  CURL* e = ex.easy_;
  const HopRequest& r = ex.request_;
  curl_easy_setopt(e, CURLOPT_PRIVATE, &ex);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, ex.error_buffer_);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Exchange::on_header);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &ex);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Exchange::on_body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &ex);

  switch (settings_.mode) {
    case ClientSettings::Proxy::None:
      curl_easy_setopt(e, CURLOPT_PROXY, "");
      break;
    case ClientSettings::Proxy::Fixed: {
      const ProxyTarget& p = *settings_.proxy;
      std::string url = p.scheme + "://" + p.host + ":" + std::to_string(p.port);
      curl_easy_setopt(e, CURLOPT_PROXY, url.c_str());  // libcurl copies option strings
      curl_easy_setopt(e, CURLOPT_NOPROXY, "");
      if (p.username) {
        curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, p.username->c_str());
        curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, p.password ? p.password->c_str() : "");
      }
      break;
    }
    case ClientSettings::Proxy::Environment:
      break;
  }

  for (const auto& [name, value] : r.headers) {
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    ex.header_list_ = curl_slist_append(ex.header_list_, line.c_str());
  }
  for (const auto& name : r.suppressed_defaults) {
    ex.header_list_ = curl_slist_append(ex.header_list_, (name + ":").c_str());
  }
  if (ex.header_list_) curl_easy_setopt(e, CURLOPT_HTTPHEADER, ex.header_list_);

  if (r.method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (r.body_kind == HopRequest::Body::Text) {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  } else if (r.body_kind == HopRequest::Body::Multipart) {
    ex.mime_ = curl_mime_init(e);
    for (const auto& part : r.parts) {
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
  } else if (r.method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }

  if (r.timeout) {
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, r.timeout->count())));
  }
  if (r.idle_timeout) {
    long secs = static_cast<long>(std::max<long long>(1, r.idle_timeout->count()));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, secs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, secs);
  }
}

std::shared_ptr<Exchange> HttpClient::start(HopRequest request) {
  auto ex = std::make_shared<Exchange>();
  ex->request_ = std::move(request);
  ex->easy_ = curl_easy_init();
  if (!ex->easy_) {
    ex->finish(CURLE_FAILED_INIT);
    return ex;
  }
  configure(*ex);
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    to_add_.push_back(ex);
  }
  curl_multi_wakeup(multi_);
  return ex;
}

void HttpClient::abort(const std::shared_ptr<Exchange>& exchange) {
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    to_remove_.push_back(exchange);
  }
  curl_multi_wakeup(multi_);
}

namespace {

void release_easy(Exchange* ex, CURL*& easy, curl_slist*& headers, curl_mime*& mime) {
  (void)ex;
  if (easy) curl_easy_cleanup(easy);
  if (headers) curl_slist_free_all(headers);
  if (mime) curl_mime_free(mime);
  easy = nullptr;
  headers = nullptr;
  mime = nullptr;
}

}  // namespace

void HttpClient::run() {
  std::deque<std::shared_ptr<Exchange>> adds, removes;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(queue_mutex_);
      if (stopping_) return;
      adds.swap(to_add_);
      removes.swap(to_remove_);
    }
    for (auto& ex : adds) {
      if (curl_multi_add_handle(multi_, ex->easy_) == CURLM_OK) {
        running_.push_back(ex);
      } else {
        release_easy(ex.get(), ex->easy_, ex->header_list_, ex->mime_);
        ex->finish(CURLE_FAILED_INIT);
      }
    }
    adds.clear();
    for (auto& ex : removes) {
      auto it = std::find(running_.begin(), running_.end(), ex);
      if (it == running_.end()) continue;  // already over
      curl_multi_remove_handle(multi_, ex->easy_);
      release_easy(ex.get(), ex->easy_, ex->header_list_, ex->mime_);
      running_.erase(it);
      ex->finish(CURLE_ABORTED_BY_CALLBACK);
    }
    removes.clear();

    int still_running = 0;
    curl_multi_perform(multi_, &still_running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Exchange* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      CURLcode code = msg->data.result;
      auto it = std::find_if(running_.begin(), running_.end(),
                             [&](const auto& p) { return p.get() == raw; });
      curl_multi_remove_handle(multi_, msg->easy_handle);
      if (it == running_.end()) continue;
      std::shared_ptr<Exchange> ex = *it;
      running_.erase(it);
      release_easy(ex.get(), ex->easy_, ex->header_list_, ex->mime_);
      ex->finish(code);
    }
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace kobu::http_engine
