/*
 * Finds the client's public address by asking an echo endpoint and remembers the last good answer.
 * A lookup first tries the cached slot, then fetches, decodes the body to UTF-8, trims it and
 * accepts it only as a public address literal. One mutex guards both the slot and the endpoint
 * URL; it is not held during the network exchange, so a slow endpoint does not block other
 * callers. A failed lookup is not remembered and leaves the slot as it was.
 */
#include "src/request_log/public_address.h"

#include <cstdlib>
#include <mutex>

#include "http_engine/fetch.h"
#include "http_engine/send_with_client.h"
#include "http_engine/white_space.h"
#include "src/request_log/private_host.h"
#include "src/whatwg_url/utf8.h"

namespace kobu::request_log {
namespace {

#ifdef KOBU_TEST_BUILD
// A build made for tests asks no endpoint unless KOBU_EGRESS_IP_ECHO_URL names one, so
// a logged send in a test never reaches a host elsewhere.
constexpr const char* kDefaultEchoUrl = "";
#else
constexpr const char* kDefaultEchoUrl = "https://api.ipify.org";
#endif

struct CachedEgressIp {
  std::string ip;
  std::chrono::steady_clock::time_point fetched_at;
  bool via_proxy = false;
};

// echo_url has three states: absent means the environment has not been consulted, empty means
// lookups are off, and other text is the endpoint. slot holds one address, so a lookup by the
// other route replaces it.
struct EgressCache {
  std::mutex mutex;
  std::optional<CachedEgressIp> slot;
  std::optional<std::string> echo_url;
};

EgressCache& cache() {
  // Never destroyed, so a send during exit can still lock the mutex.
  static EgressCache* c = new EgressCache();
  return *c;
}

std::string lower_ascii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The charset parameter of a media type, lower-cased; empty when none.
std::string charset_of(const std::string& content_type) {
  // A value holding control characters other than tab, or bytes outside ASCII, names no charset.
  for (unsigned char c : content_type) {
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return "";
  }
  std::string lower = lower_ascii(content_type);
  size_t pos = lower.find(';');
  while (pos != std::string::npos) {
    size_t start = pos + 1;
    while (start < lower.size() && (lower[start] == ' ' || lower[start] == '\t')) ++start;
    size_t end = lower.find(';', start);
    std::string param = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // For text/plain; Charset="UTF-16LE" the lower-cased parameter is charset="utf-16le"; dropping
    // the first 8 characters and the quotes leaves utf-16le.
    if (param.rfind("charset=", 0) == 0) {
      std::string value = param.substr(8);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      return value;
    }
    pos = end;
  }
  return "";
}

std::string utf16_to_utf8(const std::string& bytes, size_t offset, bool little_endian) {
  using whatwg_url::detail::append_utf8;
  std::string out;
  auto unit = [&](size_t i) -> unsigned {
    unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return little_endian ? (a | (b << 8)) : ((a << 8) | b);
  };
  size_t i = offset;
  for (; i + 1 < bytes.size(); i += 2) {
    unsigned u = unit(i);
    // A high and a low surrogate join into one character: D83D DE00 gives 10000 + F400 + 200 =
    // 1F600 (hex). The extra step skips the second unit.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      unsigned v = unit(i + 2);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A lone surrogate becomes U+FFFD.
    append_utf8(out, u);
  }
  // An odd byte left at the end is half a unit and becomes one replacement character.
  if (i < bytes.size()) append_utf8(out, 0xFFFD);
  return out;
}

}  // namespace

std::string egress_ip_echo_url() {
  EgressCache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  // A URL set earlier counts as read, so the environment no longer applies.
  if (!c.echo_url) {
    const char* env = std::getenv("KOBU_EGRESS_IP_ECHO_URL");
    c.echo_url = (env && *env) ? env : kDefaultEchoUrl;
  }
  return *c.echo_url;
}

void set_egress_ip_echo_url(std::string url) {
  EgressCache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.echo_url = std::move(url);
}

std::string decode_answer_text(const std::string& bytes, const std::string* content_type) {
  using whatwg_url::detail::to_well_formed_utf8;
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return to_well_formed_utf8(std::string_view(bytes).substr(3));
  if (bytes.rfind("\xFF\xFE", 0) == 0) return utf16_to_utf8(bytes, 2, true);
  if (bytes.rfind("\xFE\xFF", 0) == 0) return utf16_to_utf8(bytes, 2, false);
  std::string charset = content_type ? charset_of(*content_type) : "";
  // Without a byte-order mark, plain utf-16 is read as little-endian.
  if (charset == "utf-16le" || charset == "utf-16") return utf16_to_utf8(bytes, 0, true);
  if (charset == "utf-16be") return utf16_to_utf8(bytes, 0, false);
  // Every other encoding a browser knows agrees with UTF-8 on the ASCII an address is made of.
  return to_well_formed_utf8(bytes);
}

bool is_public_address_text(const std::string& text) {
  unsigned char v4[4], v6[16];
  if (!parse_ipv4(text, v4) && !parse_ipv6(text, v6)) return false;
  return !is_private_or_local_host(text);
}

std::optional<std::string> resolve_egress_ip(http_engine::HttpClient& client, bool via_proxy) {
  EgressCache& c = cache();
  auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    // Whole seconds are compared: 59.9 s counts as 59 and is a hit, 60.0 s is a miss. The route
    // must match, since a proxy may show another address.
    if (c.slot && c.slot->via_proxy == via_proxy &&
        std::chrono::duration_cast<std::chrono::seconds>(now - c.slot->fetched_at).count() < EGRESS_IP_MAX_AGE_SECS) {
      return c.slot->ip;
    }
  }

  // Called with the mutex released, because it locks the same non-recursive mutex.
  std::string echo_url = egress_ip_echo_url();
  if (echo_url.empty()) return std::nullopt;
  auto url = whatwg_url::parse(echo_url);
  if (!url) return std::nullopt;
  http_engine::FetchRequest request;
  request.method = "GET";
  request.url = url.value();
  http_engine::FetchOptions options;
  options.deadline = std::chrono::steady_clock::now() + http_engine::kTotalTimeout;
  http_engine::FetchResult head = http_engine::fetch_head(client, std::move(request), options);
  if (head.kind != http_engine::FetchResult::Kind::Head) return std::nullopt;
  auto& ex = *head.exchange;
  if (ex.wait_done() != CURLE_OK) return std::nullopt;
  // An error page is never an address.
  if (ex.status() < 200 || ex.status() > 299) return std::nullopt;
  std::string bytes;
  ex.take_body(bytes, std::chrono::milliseconds(0));
  std::optional<std::string> content_type;
  for (const auto& [name, value] : ex.headers()) {
    // Names are compared without case, and a later header of the same name wins.
    if (lower_ascii(name) == "content-type") content_type = value;
  }
  std::string text = decode_answer_text(bytes, content_type ? &*content_type : nullptr);
  std::string trimmed(http_engine::trim_white_space(text));
  if (!is_public_address_text(trimmed)) return std::nullopt;

  std::lock_guard<std::mutex> lock(c.mutex);
  // Age counts from the end of the exchange, not from now above, so a slow answer does not shorten
  // the slot's life.
  c.slot = CachedEgressIp{trimmed, std::chrono::steady_clock::now(), via_proxy};
  return trimmed;
}

void clear_egress_ip_cache_for_test() {
  EgressCache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.slot.reset();
}

void age_egress_ip_cache_for_test(std::chrono::milliseconds by) {
  EgressCache& c = cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.slot) c.slot->fetched_at -= by;
}

}  // namespace kobu::request_log
