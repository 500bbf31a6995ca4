/*
 * Builds request-log entries and turns them into JSON and back. build_log_entry stamps the time,
 * upper-cases the method and takes credentials out of the URL and the error text, so the writers
 * put the fields out as they stand. to_json builds a JSON value, log_line writes the same object
 * straight into a string, and decode reads it back. These three share the key names, so a change
 * to one key has to be made in all three.
 */
#include "src/request_log/log_entry.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <ctime>

#include "src/request_log/log_user.h"
#include "src/typed_json/compact_writer.h"

namespace kobu::request_log {

std::string format_timestamp(std::chrono::system_clock::time_point when) {
  const auto since = when.time_since_epoch();
  // Rounds down, not towards zero, so the remainder is not negative even before 1970: half a
  // second before the epoch gives -1 s and 500000000 ns.
  auto secs = std::chrono::floor<std::chrono::seconds>(since);
  const long long nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs).count();
  const std::time_t t = static_cast<std::time_t>(secs.count());
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[64];
  const int year = utc.tm_year + 1900;
  // two() writes exactly two digits, so the year must have four: 2031 is written as 20 and 31.
  if (year >= 1000 && year <= 9999) {
    // What strftime writes for these years, without its locale machinery.
    char* p = buf;
    auto two = [&p](int v) {
      *p++ = static_cast<char>('0' + v / 10);
      *p++ = static_cast<char>('0' + v % 10);
    };
    two(year / 100);
    two(year % 100);
    *p++ = '-';
    two(utc.tm_mon + 1);
    *p++ = '-';
    two(utc.tm_mday);
    *p++ = 'T';
    two(utc.tm_hour);
    *p++ = ':';
    two(utc.tm_min);
    *p++ = ':';
    two(utc.tm_sec);  // 60 in a leap second, as strftime has it
    *p = '\0';
  } else {
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  }
  std::string out = buf;
  if (nanos != 0) {
    char frac[32];
    // Uses the shortest of three, six or nine digits that loses nothing: 120000000 ns gives .120,
    // 1500000 gives .001500, and a whole second gets no fraction at all.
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
  // ASCII has no special upper cases: a to z are all there is to change.
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::string out = text;
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }
  // The full Unicode mapping may change the length, as ß becomes SS. The root locale keeps the
  // result independent of the user's language settings.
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
  // Fetched once, so that id and label come from the same user.
  const RequestLogUser user = current_log_user();
  RequestLogEntry e;
  e.timestamp_utc = format_timestamp(std::chrono::system_clock::now());
  e.method = upper_case(method);
  // The URL is a single address and is cut as one; the error is free text, so further down it is
  // scanned for addresses.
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
  // A default-constructed JSON value is null, so the key stays present when the value is missing.
  return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json();
}
}  // namespace

nlohmann::ordered_json to_json(const RequestLogEntry& e) {
  // ordered_json keeps keys in insertion order, so this sequence is the order in the output.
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

namespace {
void put_text(std::string& out, const std::optional<std::string>& v) {
  if (v) {
    typed_json::append_json_text(out, *v);
  } else {
    out += "null";
  }
}
}  // namespace

// Writes the object without building a JSON tree, with the same keys in the same order as to_json.
// The result carries no newline at its end.
std::string log_line(const RequestLogEntry& e) {
  using typed_json::append_json_text;
  std::string out;
  // Only an estimate to save reallocations; escaping may make the line longer.
  out.reserve(160 + e.url.size() + e.status_text.size() + (e.error ? e.error->size() : 0));
  out += "{\"timestampUtc\":";
  append_json_text(out, e.timestamp_utc);
  out += ",\"method\":";
  append_json_text(out, e.method);
  out += ",\"url\":";
  append_json_text(out, e.url);
  out += ",\"status\":";
  out += std::to_string(e.status);
  out += ",\"statusText\":";
  append_json_text(out, e.status_text);
  out += ",\"timeMs\":";
  out += typed_json::format_double(e.time_ms);
  out += ",\"sizeBytes\":";
  out += std::to_string(e.size_bytes);
  out += ",\"clientIp\":";
  put_text(out, e.client_ip);
  out += ",\"userId\":";
  put_text(out, e.user_id);
  out += ",\"userLabel\":";
  put_text(out, e.user_label);
  out += e.use_proxy ? ",\"useProxy\":true" : ",\"useProxy\":false";
  out += ",\"error\":";
  put_text(out, e.error);
  out += '}';
  return out;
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
