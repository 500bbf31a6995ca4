#include "src/request_log/log_entry.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <ctime>

#include "src/request_log/log_user.h"

namespace kobu::request_log {

std::string format_timestamp(std::chrono::system_clock::time_point when) {
  const auto since = when.time_since_epoch();
  auto secs = std::chrono::floor<std::chrono::seconds>(since);
  const long long nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs).count();
  const std::time_t t = static_cast<std::time_t>(secs.count());
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  std::string out = buf;
  if (nanos != 0) {
    char frac[32];
    if (nanos % 1000000 == 0) {
      std::snprintf(frac, sizeof frac, ".%03lld", nanos / 1000000);
    } else if (nanos % 1000 == 0) {
      std::snprintf(frac, sizeof frac, ".%06lld", nanos / 1000);
    } else {
      std::snprintf(frac, sizeof frac, ".%09lld", nanos);
    }
    out += frac;
  }
  out += "+00:00";
  return out;
}

std::string upper_case(const std::string& text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  u.toUpper(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

RequestLogEntry build_log_entry(const std::string& method, const std::string& url, std::uint16_t status,
                                double time_ms, const std::string& status_text, std::uint64_t size_bytes,
                                bool use_proxy, std::optional<std::string> client_ip,
                                std::optional<std::string> error) {
  const RequestLogUser user = current_log_user();
  RequestLogEntry e;
  e.timestamp_utc = format_timestamp(std::chrono::system_clock::now());
  e.method = upper_case(method);
  e.url = url_without_credentials(url);
  e.status = status;
  e.status_text = status_text;
  e.time_ms = time_ms;
  e.size_bytes = size_bytes;
  e.client_ip = std::move(client_ip);
  e.user_id = user.user_id;
  e.user_label = user.user_label;
  e.use_proxy = use_proxy;
  if (error) e.error = scrub_url_credentials(*error);
  return e;
}

namespace {
nlohmann::ordered_json optional_text(const std::optional<std::string>& v) {
  return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json();
}
}  // namespace

nlohmann::ordered_json to_json(const RequestLogEntry& e) {
  nlohmann::ordered_json j;
  j["timestampUtc"] = e.timestamp_utc;
  j["method"] = e.method;
  j["url"] = e.url;
  j["status"] = e.status;
  j["statusText"] = e.status_text;
  j["timeMs"] = e.time_ms;
  j["sizeBytes"] = e.size_bytes;
  j["clientIp"] = optional_text(e.client_ip);
  j["userId"] = optional_text(e.user_id);
  j["userLabel"] = optional_text(e.user_label);
  j["useProxy"] = e.use_proxy;
  j["error"] = optional_text(e.error);
  return j;
}

void decode(const typed_json::Value& v, RequestLogEntry& out) {
  typed_json::Record r(v, "RequestLogEntry");
  r.field("timestampUtc", out.timestamp_utc)
      .field("method", out.method)
      .field("url", out.url)
      .field("status", out.status)
      .field("statusText", out.status_text)
      .field("timeMs", out.time_ms)
      .field("sizeBytes", out.size_bytes)
      .field("clientIp", out.client_ip)
      .field("userId", out.user_id)
      .field("userLabel", out.user_label)
      .field("useProxy", out.use_proxy)
      .field("error", out.error);
  r.finish();
}

}  // namespace kobu::request_log
