// The engine's pure rules: texts, tables and record form, without any peer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "http_engine/body_text.h"
#include "http_engine/cancel_registry.h"
#include "http_engine/fetch.h"
#include "http_engine/json_text.h"
#include "http_engine/proxy_url.h"
#include "http_engine/reason_phrase.h"
#include "http_engine/response_bodies.h"
#include "http_engine/response_info.h"
#include "http_engine/send_with_client.h"
#include "http_engine/system_proxy.h"
#include "http_engine/url_cache.h"
#include "http_engine/white_space.h"
#include "src/typed_json/compact_writer.h"
#include "src/whatwg_url/utf8.h"

namespace kobu::http_engine {
namespace {

TEST(ReasonPhrase, StandardTableAndGaps) {
  struct Case { unsigned code; const char* text; };
  for (const Case& c : std::initializer_list<Case>{
           {200, "OK"}, {203, "Non Authoritative Information"}, {226, "IM Used"}, {418, "I'm a teapot"},
           {421, "Misdirected Request"}, {451, "Unavailable For Legal Reasons"}, {511, "Network Authentication Required"},
           {306, ""}, {509, ""}, {299, ""}, {0, ""}, {600, ""}}) {
    EXPECT_EQ(reason_phrase(c.code), c.text) << c.code;
  }
}

// The body's decoding: one U+FFFD per maximal ill-formed subpart, as the URL parser reads it.
TEST(Utf8Lossy, ReplacesMaximalIllFormedSubparts) {
  using whatwg_url::detail::append_utf8;
  using whatwg_url::detail::decode_utf8;
  using whatwg_url::detail::to_well_formed_utf8;
  struct Case { std::string in; std::string out; };
  const std::string R = "\xEF\xBF\xBD";
  for (const Case& c : std::vector<Case>{
           {"a\xFF" "b", "a" + R + "b"},
           {"\xE2\x82\xAC", "\xE2\x82\xAC"},
           {"\xE2\x82", R},                  // cut short: one replacement
           {"\xE2\x82x", R + "x"},
           {"\xED\xA0\x80", R + R + R},      // a surrogate is three bad bytes
           {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
           {"\xC0\xAF", R + R},
           {"\xF4\x90\x80\x80", R + R + R + R},
           {"\xF0\x9F\x98", R},              // four-byte lead cut short at the end
           {"\xF0\x9F\x98\xE2\x82\xAC", R + "\xE2\x82\xAC"},  // the next sequence is kept
           {"\xE0\x80\x80", R + R + R},      // overlong: the second byte is out of range
           {"\x80\xBF", R + R},               // lone continuation bytes
           {"x\xC3\xA9\xF4\x8F\xBF\xBFy", "x\xC3\xA9\xF4\x8F\xBF\xBFy"},
           // Past the eight-byte ASCII steps of the body check.
           {"abcdefgh\xFFijklmnop", "abcdefgh" + R + "ijklmnop"},
           {"abcdefghijklmno\xE2\x82", "abcdefghijklmno" + R},
           {"abcdefghijklmnopq\xC3\xA9", "abcdefghijklmnopq\xC3\xA9"},
       }) {
    EXPECT_EQ(to_well_formed_utf8(c.in), c.out) << c.in;
    // The body path checks in place and repairs only what needs it, with the same result.
    EXPECT_EQ(is_well_formed_utf8(c.in), c.in == c.out) << c.in;
    EXPECT_EQ(body_text(c.in), c.out) << c.in;
    std::string reencoded;
    for (char32_t cp : decode_utf8(c.in)) append_utf8(reencoded, cp);
    EXPECT_EQ(reencoded, c.out) << "decoder and re-encoder agree: " << c.in;
  }
  // A fault or a well-formed sequence at every place of a long ASCII run, across the
  // body check's 32- and 8-byte steps.
  for (std::size_t at = 0; at < 70; ++at) {
    for (const std::string& seq : {std::string("\xFF"), std::string("\xE2\x82"), std::string("\xC3\xA9")}) {
      std::string t(72, 'a');
      t.replace(at, seq.size(), seq);
      EXPECT_EQ(is_well_formed_utf8(t), seq == "\xC3\xA9") << at << " " << seq;
    }
  }
}

TEST(ResponseRecord, MemberOrderAndNumbers) {
  HttpResponseInfo info;
  info.content_type = "text/plain";
  info.status = 204;
  info.status_text = "No Content";
  info.time_ms = 12.3456;
  EXPECT_EQ(to_json(info),
            R"({"body":"","contentType":"text/plain","status":204,"statusText":"No Content","timeMs":12.3456,)"
            R"("sizeBytes":0,"headers":{}})");
  info.body = "caf\xC3\xA9\n\"";
  info.headers = {{"x-a", "1"}};
  auto back = nlohmann::json::parse(to_json(info));
  EXPECT_EQ(back["body"], "caf\xC3\xA9\n\"");
  EXPECT_EQ(back["timeMs"].get<double>(), 12.3456);
  EXPECT_EQ(back["headers"]["x-a"], "1");
}

TEST(ResponseRecord, BodyReadElsewhereNamesItsAddressLast) {
  HttpResponseInfo info;
  info.content_type = "text/plain";
  info.status = 200;
  info.status_text = "OK";
  info.body_url = "/__response-body/ab\"c";
  EXPECT_EQ(to_json(info),
            R"({"body":"","contentType":"text/plain","status":200,"statusText":"OK","timeMs":0,)"
            R"("sizeBytes":0,"headers":{},"bodyUrl":"/__response-body/ab\"c"})");
}

TEST(HeldResponseBodies, HandedOutOnceAndOnlyTheLastFewKept) {
  std::string first = hold_response_body("first body");
  ASSERT_EQ(first.rfind(std::string(kResponseBodyPath), 0), 0u) << first;
  EXPECT_GE(first.size(), kResponseBodyPath.size() + 32);
  EXPECT_EQ(take_response_body(first + "x"), std::nullopt);
  EXPECT_EQ(take_response_body(std::string(kResponseBodyPath)), std::nullopt);
  EXPECT_EQ(take_response_body(first), "first body");
  EXPECT_EQ(take_response_body(first), std::nullopt);

  std::vector<std::string> paths;
  for (std::size_t i = 0; i <= kHeldResponseBodies; ++i) paths.push_back(hold_response_body("body " + std::to_string(i)));
  EXPECT_NE(paths[0], paths[1]);
  EXPECT_EQ(take_response_body(paths[0]), std::nullopt) << "the oldest unread body was let go";
  for (std::size_t i = kHeldResponseBodies; i >= 1; --i) EXPECT_EQ(take_response_body(paths[i]), "body " + std::to_string(i));
}

TEST(ResponseRecord, ExactEscapesAndWholeTime) {
  HttpResponseInfo info;
  info.body = std::string("q\"\\/\b\f\n\r\t\x01\x1f\x7f\xC3\xA9\0z", 16);
  info.content_type = "application/json; charset=utf-8";
  info.status = 404;
  info.status_text = "Not Found";
  info.time_ms = 35.0;
  info.size_bytes = 18446744073709551615ull;
  info.headers = {{"x-b", "a\tb \"c\""}, {"content-type", "application/json; charset=utf-8"}};
  EXPECT_EQ(to_json(info),
            "{\"body\":\"q\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\xC3\xA9\\u0000z\","
            "\"contentType\":\"application/json; charset=utf-8\",\"status\":404,\"statusText\":\"Not Found\","
            "\"timeMs\":35,\"sizeBytes\":18446744073709551615,"
            "\"headers\":{\"content-type\":\"application/json; charset=utf-8\",\"x-b\":\"a\\tb \\\"c\\\"\"}}");

  // A body of escapes is written into one buffer sized for it, not grown on the way.
  info.body = std::string(100000, '\n') + std::string(100000, '\x01');
  std::string text = to_json(info);
  EXPECT_EQ(text.size(), 100000 * 2 + 100000 * 6 + to_json(HttpResponseInfo{"", info.content_type, 404, "Not Found",
                                                                                35.0, info.size_bytes, info.headers})
                                                       .size());
  EXPECT_LE(text.capacity(), text.size() + 200);
}

// The record's string writer skips clean runs eight bytes at a time; every escape, at any
// place in a run, comes out as the compact writer writes it.
TEST(ResponseRecord, StringWriterAgreesWithTheCompactWriter) {
  std::vector<std::string> texts = {"", "a", "abcdefgh", "caf\xC3\xA9 and more than eight"};
  for (char special : std::string("\"\\\b\f\n\r\t\x01\x1f\x7f/", 12)) {
    for (std::size_t at : {0u, 3u, 7u, 8u, 15u, 16u}) {
      std::string t(17, 'x');
      t[at] = special;
      texts.push_back(t);
    }
  }
  texts.push_back(std::string("\0\0\0\0\0\0\0\0\0", 9));
  // Two escapes at every pair of places of a run, and bytes that differ from an escape by
  // their high bit only.
  for (std::size_t a = 0; a < 17; ++a) {
    for (std::size_t b = a; b < 17; ++b) {
      std::string t(17, 'y');
      t[a] = '"';
      t[b] = b % 3 == 0 ? '\\' : (b % 3 == 1 ? '\n' : '\x02');
      texts.push_back(t);
    }
  }
  texts.push_back("\xA2\xDC\x80\x81\x9F\xA0\xFF\xC2\xA9 x \"\xA2\"\xDC\\\x8A");
  texts.push_back(R"([{"id":1,"name":"a \"b\"","tags":["x","y"],"path":"C:\\dir\\f"},{"id":2}])");
  for (const std::string& t : texts) {
    std::string expected;
    typed_json::append_json_string(expected, t);
    // Written into exactly the room promised, and not a byte beyond it.
    const std::size_t room = json_text_size(t) + kJsonTextSlack;
    std::string got(room + 16, '#');
    got.resize(static_cast<std::size_t>(write_json_text(got.data(), t) - got.data()));
    EXPECT_EQ(got, expected) << t;
    EXPECT_EQ(json_text_size(t), expected.size()) << t;
    std::string guard(room + 16, '#');
    write_json_text(guard.data(), t);
    EXPECT_EQ(guard.substr(room), std::string(16, '#')) << t;
  }
}

TEST(RequestRules, MethodMapping) {
  struct Case { const char* in; const char* out; };
  for (const Case& c : std::initializer_list<Case>{{"get", "GET"}, {"Post", "POST"}, {"put", "PUT"}, {"patch", "PATCH"},
                                                   {"delete", "DELETE"}, {"head", "HEAD"}, {"options", "OPTIONS"},
                                                   {"TRACE", "GET"}, {"CONNECT", "GET"}, {"PROPFIND", "GET"}, {"", "GET"}}) {
    EXPECT_EQ(normalise_method(c.in), c.out) << c.in;
  }
}

TEST(RequestRules, HeaderNamesAndValues) {
  EXPECT_TRUE(is_valid_header_name("X-Custom_1.~!"));
  for (const char* bad : {"", "a b", "a:b", "a\"b", "(x)", "caf\xC3\xA9"}) EXPECT_FALSE(is_valid_header_name(bad)) << bad;
  EXPECT_TRUE(is_valid_header_value("a\tb \x80\xFF"));
  for (const std::string bad : {std::string("a\nb"), std::string("a\rb"), std::string("a\x7f"), std::string("a\0b", 3)})
    EXPECT_FALSE(is_valid_header_value(bad));
}

TEST(ResponseRules, HeaderMapKeepsLastVisibleValue) {
  auto map = response_header_map({{"Set-Cookie", "a=1"}, {"Set-Cookie", "b=2"}, {"X-Bin", "caf\xC3\xA9"},
                                  {"X-Tab", "a\tb"}, {"Content-Type", "text/html"}, {"content-type", "bad\x01"}});
  EXPECT_EQ(map.at("set-cookie"), "b=2");
  EXPECT_EQ(map.count("x-bin"), 0u);
  EXPECT_EQ(map.at("x-tab"), "a\tb");
  EXPECT_EQ(map.at("content-type"), "text/html");
}

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim_white_space(" \t\n\xC2\xA0\xE3\x80\x80x y\xE2\x80\xA8 "), "x y");
  EXPECT_EQ(trim_white_space("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");  // zero-width space is not white space
  EXPECT_TRUE(is_blank("   "));
  EXPECT_FALSE(is_blank(" a "));
}

TEST(CustomProxyUrl, NormalisationTexts) {
  const std::string unsupported = "'. Use http, https, socks5, or socks5h.";
  struct Case { std::string in; bool ok; std::string text; };
  for (const Case& c : std::vector<Case>{
           {"  http://proxy:8080  ", true, "http://proxy:8080"},
           {"HTTP://Proxy:8080/", true, "HTTP://Proxy:8080/"},
           {"socks5h://u:p@h:1080", true, "socks5h://u:p@h:1080"},
           {" \t ", false, "Custom proxy URL is empty"},
           {"", false, "Custom proxy URL is empty"},
           {"proxy:8080", false, "Unsupported proxy scheme 'proxy" + unsupported},
           {"localhost:8080", false, "Unsupported proxy scheme 'localhost" + unsupported},
           {"socks4://h:1080", false, "Unsupported proxy scheme 'socks4" + unsupported},
           {"ftp://h", false, "Unsupported proxy scheme 'ftp" + unsupported},
           {"127.0.0.1:8080", false, "Invalid custom proxy URL: relative URL without a base"},
           {":8080", false, "Invalid custom proxy URL: relative URL without a base"},
           {"http://", false, "Invalid custom proxy URL: empty host"},
           {"http://:8080", false, "Invalid custom proxy URL: empty host"},
           {"http://h:99999", false, "Invalid custom proxy URL: invalid port number"},
           {"http://[::1", false, "Invalid custom proxy URL: invalid IPv6 address"},
           {"socks5:proxy", false, "Custom proxy URL is missing a host"},
           {"socks5://", false, "Custom proxy URL is missing a host"},
       }) {
    TextResult r = normalize_custom_proxy_url(c.in);
    EXPECT_EQ(r.ok, c.ok) << c.in;
    EXPECT_EQ(r.text, c.text) << c.in;
  }
}

TEST(ProxyAcceptance, HowTheClientReadsAProxyUrl) {
  struct Case { std::string in; bool ok; std::string scheme, host; int port; std::optional<std::string> user, pass; };
  for (const Case& c : std::vector<Case>{
           {"http://p.example:3128", true, "http", "p.example", 3128, {}, {}},
           {"p.example:3128", true, "http", "p.example", 3128, {}, {}},  // no scheme: http
           {"https://p.example", true, "https", "p.example", 443, {}, {}},
           {"socks5://10.0.0.1", true, "socks5", "10.0.0.1", 1080, {}, {}},
           {"socks5h://u%40x:p%3Aw@h:9", true, "socks5h", "h", 9, "u@x", "p:w"},
           {"http://[::1]:8", true, "http", "[::1]", 8, {}, {}},
           {"ftp://p.example", false, "", "", 0, {}, {}},
           {"not a proxy url", false, "", "", 0, {}, {}},
           {"http://", false, "", "", 0, {}, {}},
       }) {
    auto t = accept_proxy_url(c.in);
    ASSERT_EQ(t.has_value(), c.ok) << c.in;
    if (!t) continue;
    EXPECT_EQ(t->scheme, c.scheme) << c.in;
    EXPECT_EQ(t->host, c.host) << c.in;
    EXPECT_EQ(t->port, c.port) << c.in;
    EXPECT_EQ(t->username, c.user) << c.in;
    EXPECT_EQ(t->password, c.pass) << c.in;
  }
}

TEST(SystemProxy, CandidateOrder) {
  std::map<std::string, std::string> env;
  auto get = [&](const char* n) -> const char* {
    auto it = env.find(n);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  using V = std::vector<std::string>;
  OsProxyEntry lan{true, "proxy.lan", 3128};
  env = {{"http_proxy", "http://env:1"}};
  EXPECT_EQ(system_proxy_candidates(lan, get), (V{"http://proxy.lan:3128", "socks5://proxy.lan:3128", "http://env:1"}));
  // Enabled with an empty host, or disabled: the environment alone.
  EXPECT_EQ(system_proxy_candidates(OsProxyEntry{true, "", 8080}, get), (V{"http://env:1"}));
  EXPECT_EQ(system_proxy_candidates(OsProxyEntry{false, "h", 1}, get), (V{"http://env:1"}));
  env = {{"all_proxy", "a:1"}, {"HTTPS_PROXY", "s:1"}, {"HTTP_PROXY", ""}, {"http_proxy", "h:1"}, {"ALL_PROXY", "\xFF"}};
  EXPECT_EQ(system_proxy_candidates(std::nullopt, get), (V{"h:1", "s:1", "a:1"}));

  // The first candidate the client accepts serves; a refused one is skipped.
  ClientSettings s = system_proxy_settings({"not a proxy url", "ftp://x", "https_proxy.example:4"});
  ASSERT_EQ(s.mode, ClientSettings::Proxy::Fixed);
  EXPECT_EQ(s.proxy->scheme, "http");
  EXPECT_EQ(s.proxy->host, "https_proxy.example");
  EXPECT_EQ(system_proxy_settings({}).mode, ClientSettings::Proxy::None);
  EXPECT_EQ(system_proxy_settings({"socks4://h:1", "not a proxy url"}).mode, ClientSettings::Proxy::None);
}

TEST(Redirects, MethodAndBodyRules) {
  using B = HopRequest::Body;
  struct Case { long status; const char* method; B body; bool follows; const char* next; B next_body; };
  for (const Case& c : std::initializer_list<Case>{
           {301, "POST", B::Text, true, "GET", B::None},
           {302, "PUT", B::Multipart, true, "GET", B::None},
           {303, "DELETE", B::None, true, "GET", B::None},
           {303, "HEAD", B::None, true, "HEAD", B::None},
           {302, "GET", B::None, true, "GET", B::None},
           {307, "POST", B::Text, true, "POST", B::Text},
           {308, "PATCH", B::Text, true, "PATCH", B::Text},
           {307, "POST", B::Multipart, false, "", B::None},  // a form is not sent twice
           {300, "GET", B::None, false, "", B::None},
           {304, "GET", B::None, false, "", B::None},
           {200, "GET", B::None, false, "", B::None},
       }) {
    auto plan = plan_redirect(c.status, c.method, c.body);
    ASSERT_EQ(plan.has_value(), c.follows) << c.status << " " << c.method;
    if (!plan) continue;
    EXPECT_EQ(plan->method, c.next) << c.status;
    EXPECT_EQ(plan->body_kind, c.next_body) << c.status;
  }
}

TEST(CancelRegistry, RegistrationLifecycle) {
  CancelRegistry& reg = cancel_registry();
  {
    ArrivalRegistration a = register_send_on_arrival("rules-1");
    ASSERT_TRUE(a.valid());
    EXPECT_TRUE(reg.cancel("rules-1"));
    EXPECT_TRUE(a.flag()->load());
    // A second call under the same id replaces the entry; the first flag is not set again.
    ArrivalRegistration b = register_send_on_arrival("rules-1");
    EXPECT_FALSE(b.flag()->load());
    // Dropping the first registration leaves the second one's entry alone.
    a = ArrivalRegistration();
    EXPECT_TRUE(reg.cancel("rules-1"));
    EXPECT_TRUE(b.flag()->load());
  }
  // Dropped unconsumed: the id is gone, so a later flag is unaffected by a stale cancel.
  CancelFlag later = std::make_shared<std::atomic<bool>>(false);
  EXPECT_TRUE(reg.cancel("rules-1"));
  ASSERT_TRUE(reg.insert("rules-1", later));
  EXPECT_FALSE(later->load());
  EXPECT_TRUE(reg.remove("rules-1"));
  EXPECT_TRUE(reg.remove("never-registered"));
  EXPECT_TRUE(reg.cancel("never-registered"));
}

TEST(SameOrigin, HostAndPortDecide) {
  auto u = [](const char* s) { return whatwg_url::parse(s).value(); };
  EXPECT_TRUE(same_origin_for_credentials(u("http://a.example/x"), u("http://a.example:80/y")));
  EXPECT_FALSE(same_origin_for_credentials(u("http://a.example/x"), u("http://b.example/x")));
  EXPECT_FALSE(same_origin_for_credentials(u("http://a.example/x"), u("http://a.example:81/x")));
}

}  // namespace
}  // namespace kobu::http_engine

namespace kobu::http_engine {
namespace {

void expect_same_url(const whatwg_url::ParseResult& got, const whatwg_url::ParseResult& want, const std::string& text) {
  ASSERT_EQ(got.ok(), want.ok()) << text;
  if (!want.ok()) {
    EXPECT_EQ(got.error(), want.error()) << text;
    return;
  }
  EXPECT_EQ(got->href(), want->href()) << text;
  EXPECT_EQ(got->scheme(), want->scheme()) << text;
  EXPECT_EQ(got->username(), want->username()) << text;
  EXPECT_EQ(got->password(), want->password()) << text;
  EXPECT_EQ(got->host(), want->host()) << text;
  EXPECT_EQ(got->host_kind(), want->host_kind()) << text;
  EXPECT_EQ(got->port(), want->port()) << text;
  EXPECT_EQ(got->path_segments(), want->path_segments()) << text;
  EXPECT_EQ(got->query(), want->query()) << text;
  EXPECT_EQ(got->fragment(), want->fragment()) << text;
}

TEST(UrlCache, PlainAuthorityEnd) {
  const std::vector<std::pair<std::string, std::optional<std::size_t>>> cases = {
      {"http://h/x", 8},           {"https://u:p@h:81/", 16}, {"http://h:1/a?b#c", 10},
      {"http://h", std::nullopt},  {"http://h?q", std::nullopt}, {"http://h#f", std::nullopt},
      {"http://h\\x", std::nullopt}, {"http://h//x", std::nullopt}, {"http://h/\\x", std::nullopt},
      {"http:///h/x", std::nullopt}, {"HTTP://h/x", std::nullopt}, {"ftp://h/x", std::nullopt},
      {"http://h/a b", std::nullopt}, {"http://h/\t", std::nullopt}, {"http://h/\xC3\xA9", std::nullopt},
      {" http://h/x", std::nullopt},
  };
  for (const auto& [text, end] : cases) EXPECT_EQ(plain_authority_end(text), end) << text;
}

// A URL read against an earlier one of its authority is the URL the full parser makes.
TEST(UrlCache, UrlsOfAKnownAuthorityParseAsAFullParse) {
  const std::vector<std::string> bases = {"http://127.0.0.1:8080/small", "https://user:pw@Example.COM:443/a/b?c",
                                          "http://0x7f.1/", "http://[::1]:81/x", "http://h.test:80/"};
  const std::vector<std::string> rests = {
      "/",         "/small?n=12", "/a/../b/./c",  "/%2e%2E/x", "/a/..",     "/.",        "/..",
      "/x?",       "/x#",         "/x?q=%zz&r='\"<>", "/p#f?g#h", "/a\\b/..\\c", "/x%2F;y=1", "/~u/{x}|^`",
      "/C:/d",     "/a?b\\c",      "/#",           "/?#",
  };
  for (const std::string& base : bases) {
    const auto end = plain_authority_end(base);
    ASSERT_TRUE(end) << base;
    for (const std::string& rest : rests) {
      const std::string text = base.substr(0, *end) + rest;
      ASSERT_TRUE(parse_url(base)->ok()) << base;  // the authority is known on this thread
      expect_same_url(*parse_url(text), whatwg_url::parse(text), text);
    }
  }
}

}  // namespace
}  // namespace kobu::http_engine
