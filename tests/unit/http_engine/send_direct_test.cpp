// send_http_request against the scriptable server on loopback (private targets: direct).
#include <gtest/gtest.h>

#include <strings.h>

#include <fstream>
#include <future>
#include <thread>

#include "http_engine/fetch.h"
#include "http_engine/response_bodies.h"
#include "http_engine/shared_clients.h"
#include "src/whatwg_url/utf8.h"
#include "tests/servers/node_server_suite.h"
#include "tests/unit/http_engine/send_support.h"

namespace kobu::testing {
namespace {

// Yields two lower-case digits per byte, high nibble first, so 0xE9 becomes "e9". The loop
// variable is unsigned because a byte from 0x80 up held in a signed char would index d with a
// negative number. Tests use the result to pass a whole raw response, CR, LF and NUL included,
// through the query of /raw.
std::string hex(const std::string& bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(d[c >> 4]);
    out.push_back(d[c & 15]);
  }
  return out;
}

// Collects six bits per character in val; bits starts at -8 and reaches zero or more once a full
// byte is waiting. For "eA==": 'e' is 30 and leaves bits at -2, 'A' is 0 and makes val 1920 with
// bits at 4, and 1920 >> 4 gives 120, 'x'. The first '=' ends the loop. Expects characters of the
// table before that.
std::string b64decode(const std::string& in) {
  static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int val = 0, bits = -8;
  for (char c : in) {
    if (c == '=') break;
    val = (val << 6) + static_cast<int>(chars.find(c));
    bits += 6;
    if (bits >= 0) {
      // The mask drops the bits of earlier bytes, which stay in val above the current one.
      out.push_back(static_cast<char>((val >> bits) & 0xFF));
      bits -= 8;
    }
  }
  return out;
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class SendDirect : public NodeServerSuite {};

// Known methods match in any letter case and go out in capitals. Anything else, TRACE and the
// empty string included, is expected to arrive as GET and not to fail the send.
TEST_F(SendDirect, MethodsAsSent) {
  struct Case { const char* in; const char* sent; };
  for (const Case& c : std::initializer_list<Case>{{"get", "GET"}, {"Post", "POST"}, {"put", "PUT"}, {"patch", "PATCH"},
                                                   {"delete", "DELETE"}, {"options", "OPTIONS"}, {"TRACE", "GET"},
                                                   {"PROPFIND", "GET"}, {"", "GET"}}) {
    auto a = get_args(url("/echo"));
    a.method = c.in;
    Sent s = send(a);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.echo()["method"], c.sent) << c.in;
  }
  auto a = get_args(url("/echo"));
  // HEAD stands outside the table because its answer carries no body, so there is no echo to
  // parse. The checks read the record itself: an empty body, yet a content-length field from the
  // head.
  a.method = "head";
  Sent s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["body"], "");
  EXPECT_GT(s.record["headers"]["content-length"].get<std::string>().size(), 0u);
}

TEST_F(SendDirect, BodyReadFromItsAddressWhenAsked) {
  auto a = get_args(url("/json?bytes=300000"));
  // The first send sets the reference: its record holds the text inline and has no bodyUrl. The
  // second must report the same size with an empty body, and hand over the same text through
  // take_response_body.
  Sent inline_body = send(a);
  ASSERT_TRUE(inline_body.ok) << inline_body.error;
  EXPECT_FALSE(inline_body.record.contains("bodyUrl"));
  // Gives the second send an id different from the first one's, since both use the same argument
  // object.
  a.request_id += "-by-url";
  a.body_by_url = true;
  Sent s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["body"], "");
  EXPECT_EQ(s.record["sizeBytes"], inline_body.record["sizeBytes"]);
  EXPECT_EQ(http_engine::take_response_body(s.record["bodyUrl"].get<std::string>()), inline_body.record["body"].get<std::string>());
}

TEST_F(SendDirect, DefaultAndProductHeaders) {
  auto a = get_args(url("/echo"));
  // The exact name "Kobu" collides with the product's own header, and the product's value wins.
  // The two other fields show that an empty or whitespace-only value still goes out as a field,
  // arriving empty, and is not dropped.
  a.headers = {{"Kobu", "mine"}, {"X-Empty", ""}, {"X-Blank", " \t "}};
  Sent s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.sent_header("Kobu"), std::vector<std::string>{"Desktop-Client"});
  EXPECT_EQ(s.sent_header("User-Agent"), std::vector<std::string>{"Kobu-Desktop/1.0"});
  EXPECT_EQ(s.sent_header("Accept"), std::vector<std::string>{"*/*"});
  EXPECT_EQ(s.sent_header("X-Empty"), std::vector<std::string>{""});
  EXPECT_EQ(s.sent_header("X-Blank"), std::vector<std::string>{""});
  // No compression is asked for. ResponseRecord covers the other half: a gzip body that comes
  // anyway is not unpacked.
  EXPECT_TRUE(s.sent_header("Accept-Encoding").empty());

  // A lower-case "kobu" is another entry: both values go out under one name.
  a = get_args(url("/echo"));
  a.headers = {{"kobu", "mine"}, {"user-agent", "me/2"}, {"ACCEPT", "text/html"}};
  s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  auto kobu = s.sent_header("kobu");
  // Sorted because the test does not fix the order in which the two values go out.
  std::sort(kobu.begin(), kobu.end());
  EXPECT_EQ(kobu, (std::vector<std::string>{"Desktop-Client", "mine"}));
  // Unlike "kobu", these names match without regard to case: the caller's value replaces the
  // default, and one field arrives rather than two.
  EXPECT_EQ(s.sent_header("User-Agent"), std::vector<std::string>{"me/2"});
  EXPECT_EQ(s.sent_header("Accept"), std::vector<std::string>{"text/html"});
}

TEST_F(SendDirect, TextBodyGoesOutUnchanged) {
  auto a = get_args(url("/echo"));
  a.method = "POST";
  // Large enough that libcurl would otherwise ask for 100-continue.
  a.body = std::string(2 * 1024 * 1024, 'x') + "\xC3\xA9";
  Sent s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  // The body ends in a two-byte UTF-8 character, so this comparison covers non-ASCII bytes as well
  // as the full length.
  EXPECT_EQ(b64decode(s.echo()["body"]), *a.body);
  // No content type of its own, no 100-continue handshake.
  EXPECT_TRUE(s.sent_header("Content-Type").empty());
  EXPECT_TRUE(s.sent_header("Expect").empty());

  // The argument object is still the POST from above; just the headers and body change.
  a.headers = {{"content-type", "application/json"}};
  a.body = "{}";
  s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.sent_header("Content-Type"), std::vector<std::string>{"application/json"});

  // An empty body is no body.
  a = get_args(url("/echo"));
  a.method = "PUT";
  a.body = "";
  s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.echo()["body"], "");
  // Both a missing length and a length of zero are accepted. The first operand guards the index:
  // [0] is read when the list has an entry.
  EXPECT_TRUE(s.sent_header("Content-Length").empty() || s.sent_header("Content-Length")[0] == "0");
}

TEST_F(SendDirect, MultipartForm) {
  std::string file = work_dir() + "/upload.bin";
  // The explicit length 4 is needed because the first byte is NUL, which would otherwise end the
  // literal at once. The temporary stream is destroyed at the end of the statement, so the file is
  // flushed and closed before the send reads it.
  std::ofstream(file, std::ios::binary) << std::string("\x00\x01zz", 4);
  auto a = get_args(url("/echo"));
  a.method = "POST";
  // With parts present the text body is not used; the form takes its place.
  a.body = "ignored";
  // Three spellings of the same name are separate entries here, and all must give way to the one
  // generated field that carries the boundary. Content-Type-X shows that the whole name is
  // compared, not a prefix.
  a.headers = {{"Content-Type", "text/plain"}, {"CONTENT-TYPE", "x/y"}, {"content-type", "a/b"}, {"Content-Type-X", "kept"}};
  using P = http_engine::MultipartPartPayload;
  // The values stand in the order kind, name, text, file path, file name. Part names may repeat or
  // be empty, and the echoed parts must keep the order of this list.
  a.multipart_parts = std::vector<P>{
      P{"text", "a", "one", std::nullopt, std::nullopt},
      P{"file", "f", std::nullopt, file, "  "},
      P{"File", "", std::nullopt, file, "n.txt"},  // not "file": a text part without value
      P{"file", "g", std::nullopt, file, "pic.png"},
      P{"text", "a", std::nullopt, std::nullopt, std::nullopt},
  };
  Sent s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  auto ct = s.sent_header("Content-Type");
  ASSERT_EQ(ct.size(), 1u);
  // rfind with start position 0 can match at the front alone, so this is a starts-with test; the
  // boundary after it varies.
  EXPECT_EQ(ct[0].rfind("multipart/form-data; boundary=", 0), 0u) << ct[0];
  EXPECT_EQ(s.sent_header("Content-Type-X"), std::vector<std::string>{"kept"});
  // The form goes out with its length stated up front and not in chunks, even with files in it.
  EXPECT_TRUE(s.sent_header("Transfer-Encoding").empty());
  EXPECT_FALSE(s.sent_header("Content-Length").empty());
  auto parts = s.echo()["parts"];
  ASSERT_EQ(parts.size(), 5u) << parts.dump();
  EXPECT_EQ(parts[0]["name"], "a");
  EXPECT_EQ(parts[0]["data"], "one");
  EXPECT_TRUE(parts[0]["contentType"].is_null());
  // A blank file name falls back to the fixed word "file", not to the last part of the path, which
  // would be upload.bin.
  EXPECT_EQ(parts[1]["fileName"], "file");
  EXPECT_EQ(parts[1]["contentType"], "application/octet-stream");
  EXPECT_EQ(parts[1]["data"], std::string("\x00\x01zz", 4));
  EXPECT_EQ(parts[2]["name"], "");
  EXPECT_TRUE(parts[2]["fileName"].is_null());
  EXPECT_EQ(parts[2]["data"], "");
  EXPECT_EQ(parts[3]["fileName"], "pic.png");
  EXPECT_EQ(parts[4]["data"], "");

  // An empty list is still a form, and still drops the user's content type.
  a.multipart_parts = std::vector<P>{};
  s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  ct = s.sent_header("Content-Type");
  ASSERT_EQ(ct.size(), 1u);
  EXPECT_EQ(ct[0].rfind("multipart/form-data", 0), 0u);
  EXPECT_EQ(s.echo()["parts"].size(), 0u);
}

TEST_F(SendDirect, FailuresBeforeSending) {
  using P = http_engine::MultipartPartPayload;
  std::string missing = work_dir() + "/no-such-file";
  // The error is compared as a whole string, so a change of wording or punctuation in these
  // messages fails the test.
  struct Case { std::string url; std::map<std::string, std::string> headers; std::optional<std::vector<P>> parts; std::string error; };
  std::string u = url("/echo");
  // A path of blanks counts as missing, but a path with a leading blank is used and quoted
  // untrimmed, hence the space after the bracket. For builder errors, "not a url" cannot be parsed
  // and so no address is named, whereas the ftp and mailto addresses parse and appear in the
  // message.
  for (const Case& c : std::vector<Case>{
           {u, {}, std::vector<P>{P{"file", "f", {}, std::string("   "), {}}}, "Multipart file path is missing"},
           {u, {}, std::vector<P>{P{"file", "f", {}, std::nullopt, {}}}, "Multipart file path is missing"},
           {u, {}, std::vector<P>{P{"file", "f", {}, " " + missing, {}}},
            "Read file failed ( " + missing + "): No such file or directory (os error 2)"},
           {u, {}, std::vector<P>{P{"file", "f", {}, work_dir(), {}}},
            "Read file failed (" + work_dir() + "): Is a directory (os error 21)"},
           // The file is read before the bad header surfaces.
           {u, {{"Bad Name", "v"}}, std::vector<P>{P{"file", "f", {}, missing, {}}},
            "Read file failed (" + missing + "): No such file or directory (os error 2)"},
           {u, {{"Bad Name", "v"}}, std::nullopt, "NetworkError: builder error"},
           {u, {{"X", "a\nb"}}, std::nullopt, "NetworkError: builder error"},
           {"not a url", {}, std::nullopt, "NetworkError: builder error"},
           {"ftp://files.example/x", {}, std::nullopt, "NetworkError: builder error for url (ftp://files.example/x)"},
           {"mailto:me@example.com", {}, std::nullopt, "NetworkError: builder error for url (mailto:me@example.com)"},
       }) {
    auto a = get_args(c.url);
    a.headers = c.headers;
    a.multipart_parts = c.parts;
    Sent s = send(a);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, c.error);
  }
}

TEST_F(SendDirect, ConnectionFailureText) {
  // The test relies on nothing listening on this port, so that the connection is refused.
  int port = free_port();
  // The blank in the path shows that the message quotes the parsed address, with %20, and not the
  // text as typed.
  Sent s = send(get_args("http://127.0.0.1:" + std::to_string(port) + "/a b"));
  EXPECT_EQ(s.error, "NetworkError: error sending request for url (http://127.0.0.1:" + std::to_string(port) + "/a%20b)");
}

// The status text follows from the code, not from the server's reason: "All good" is reported as
// "OK", and 299, which has no standard phrase, gives an empty text. The size counts bytes as
// received: 61ff62 counts 3, though its text is 5 bytes long once ff has become the three-byte
// replacement character.
TEST_F(SendDirect, ResponseRecord) {
  struct Case { std::string path; int status; std::string status_text; std::string content_type; std::string body; uint64_t size; };
  const std::string R = "\xEF\xBF\xBD";
  // The length is given explicitly because the data contains NUL bytes.
  std::string gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x4b\x04\x00\x43\xbe\xb7\xe8\x01\x00\x00\x00", 21);
  // Head and body are encoded together, as /raw is given the complete response. The expected body
  // is these same 21 bytes made into valid UTF-8, still compressed.
  std::string gz_body = hex("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 21\r\n\r\n" + gz);
  for (const Case& c : std::vector<Case>{
           {"/status?code=200&reason=All%20good&body=x", 200, "OK", "text/plain", "x", 1},
           {"/status?code=299&body=", 299, "", "text/plain", "", 0},
           {"/status?code=418", 418, "I'm a teapot", "text/plain", "status", 6},
           {"/status?code=404", 404, "Not Found", "text/plain", "status", 6},
           {"/status?code=503", 503, "Service Unavailable", "text/plain", "status", 6},
           {"/bytes?hex=61ff62", 200, "OK", "text/plain", "a" + R + "b", 3},
           {"/bytes?hex=7b7d&ct=application/json;%20charset=utf-8", 200, "OK", "application/json; charset=utf-8", "{}", 2},
           {"/raw?hex=" + gz_body, 200, "OK", "text/plain", whatwg_url::detail::to_well_formed_utf8(gz), 21},
           // Chunked framing is removed; the size counts the body only.
           {"/raw?hex=" + hex("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n"),
            200, "OK", "text/plain", "abcde", 5},
       }) {
    Sent s = send(get_args(url(c.path)));
    ASSERT_TRUE(s.ok) << c.path << ": " << s.error;
    EXPECT_EQ(s.record["status"], c.status) << c.path;
    EXPECT_EQ(s.record["statusText"], c.status_text) << c.path;
    EXPECT_EQ(s.record["contentType"], c.content_type) << c.path;
    EXPECT_EQ(s.record["body"], c.body) << c.path;
    EXPECT_EQ(s.record["sizeBytes"], c.size) << c.path;
    EXPECT_GT(s.record["timeMs"].get<double>(), 0.0);
  }
}

TEST_F(SendDirect, ResponseHeaderFields) {
  std::string raw = hex(
      "HTTP/1.1 200 Fine\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2\r\nX-Latin: caf\xE9\r\nContent-Type: text/caf\xE9\r\n"
      "X-Tab: a\tb\r\nContent-Length: 2\r\n\r\nok");
  Sent s = send(get_args(url("/raw?hex=" + raw)));
  ASSERT_TRUE(s.ok) << s.error;
  const auto& h = s.record["headers"];
  // A repeated field keeps its last value.
  EXPECT_EQ(h["set-cookie"], "b=2");
  // A field whose value has a byte outside ASCII is left out entirely, not repaired. That applies
  // to Content-Type too, so contentType below falls back to text/plain, while a tab inside a value
  // is kept.
  EXPECT_FALSE(h.contains("x-latin"));
  EXPECT_FALSE(h.contains("content-type"));
  EXPECT_EQ(s.record["contentType"], "text/plain");
  EXPECT_EQ(h["x-tab"], "a\tb");
  EXPECT_EQ(h["content-length"], "2");
  // Names are reported in lower case whatever the server sent; each one is compared with its own
  // lowered copy.
  for (const auto& [name, value] : h.items()) EXPECT_EQ(name, [&] { std::string l = name; for (char& c : l) c = static_cast<char>(std::tolower(c)); return l; }());
  // An interim answer before the real head leaves no trace.
  s = send(get_args(url("/raw?hex=" + hex("HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
                                           "HTTP/1.1 201 Made\r\nContent-Length: 2\r\n\r\nok"))));
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["status"], 201);
  // The server said "Made"; the text again comes from the code.
  EXPECT_EQ(s.record["statusText"], "Created");
  EXPECT_FALSE(s.record["headers"].contains("link"));
  EXPECT_EQ(s.record["body"], "ok");
  // 204 without fields: empty body, plain-text content type.
  s = send(get_args(url("/raw?hex=" + hex("HTTP/1.1 204 No Content\r\n\r\n"))));
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["status"], 204);
  EXPECT_EQ(s.record["body"], "");
  EXPECT_EQ(s.record["sizeBytes"], 0);
}

TEST_F(SendDirect, BodyCutShort) {
  // The server announces 100 bytes and closes after 10. A body failure has neither the
  // "NetworkError:" prefix nor an address, which sets it apart from a failure to send.
  Sent s = send(get_args(url("/cut?announce=100&send=10")));
  EXPECT_EQ(s.error, "error decoding response body");
  // The head and the end of a cut body read together: still a body failure, never a
  // failure to send (which the system-proxy route would answer by sending again).
  for (int i = 0; i < 10; ++i) {
    // Whether head and end arrive in one read depends on timing, so a single pass could miss the
    // case.
    s = send(get_args(url("/cut?announce=2000000&send=100000&now=1")));
    EXPECT_EQ(s.error, "error decoding response body");
  }
}

TEST_F(SendDirect, RedirectChains) {
  // Ten redirects are the most that are followed, so this chain just reaches /echo.
  Sent s = send(get_args(url("/redirect?n=10&code=302")));
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.echo()["target"], "/echo");

  // The requests run from n=11 down to n=1, and the one with n=1 receives the eleventh redirect.
  // That is the address in the message.
  s = send(get_args(url("/redirect?n=11&code=302")));
  // Told by the request that got the eleventh redirect, not by where it pointed.
  EXPECT_EQ(s.error, "NetworkError: error following redirect for url (" + url("/redirect?n=1&code=302") + ")");
  // A target that is not http or https is named itself.
  s = send(get_args(url("/to?code=302&location=ftp%3A%2F%2Ffiles.example%2Fx")));
  EXPECT_EQ(s.error, "NetworkError: error following redirect for url (ftp://files.example/x)");

  // Method and body rules per code.
  struct Case { const char* code; const char* method; const char* sent_method; bool keeps_body; };
  // 301 and 302 turn POST into GET, 303 turns PUT into GET, and 307 and 308 repeat method and
  // body. Where the body is dropped, the Content-Type that described it must go as well.
  for (const Case& c : std::initializer_list<Case>{{"301", "POST", "GET", false}, {"302", "POST", "GET", false},
                                                   {"303", "PUT", "GET", false}, {"307", "POST", "POST", true},
                                                   {"308", "PUT", "PUT", true}}) {
    auto a = get_args(url(std::string("/redirect?n=1&code=") + c.code));
    a.method = c.method;
    a.body = "payload";
    a.headers = {{"Content-Type", "text/plain"}};
    s = send(a);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.echo()["method"], c.sent_method) << c.code;
    EXPECT_EQ(b64decode(s.echo()["body"]), c.keeps_body ? "payload" : "") << c.code;
    EXPECT_EQ(s.sent_header("Content-Type").size(), c.keeps_body ? 1u : 0u) << c.code;
  }
  // A 307 of a form is the answer itself.
  auto a = get_args(url("/redirect?n=1&code=307"));
  a.method = "POST";
  a.multipart_parts = std::vector<http_engine::MultipartPartPayload>{{"text", "a", "1", {}, {}}};
  s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["status"], 307);
}

TEST_F(SendDirect, RedirectToAnotherHostDropsCredentials) {
  // Reaches the same server under the name localhost, so the hop changes the host and /echo can
  // still report which headers arrived.
  auto a = get_args(url("/to?code=302&location=" + server_->url("localhost") + "/echo"));
  a.headers = {{"Authorization", "Bearer t"}, {"Cookie", "c=1"}, {"X-Keep", "1"}};
  Sent s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_TRUE(s.sent_header("Authorization").empty());
  EXPECT_TRUE(s.sent_header("Cookie").empty());
  EXPECT_EQ(s.sent_header("X-Keep"), std::vector<std::string>{"1"});
  // Same origin keeps them.
  a.url = url("/to?code=302&location=/echo");
  s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.sent_header("Authorization"), std::vector<std::string>{"Bearer t"});
}

TEST_F(SendDirect, ConnectionsAreReused) {
  // Leaves a connection open for reuse before the first count is taken.
  send(get_args(url("/echo")));
  int before = count("__connections");
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(send(get_args(url("/echo"))).ok);
  // The bookkeeping GET of count() itself opens one connection.
  EXPECT_LE(count("__connections") - before, 2);
}

TEST_F(SendDirect, ManyConcurrentSends) {
  std::vector<std::future<Sent>> all;
  for (int i = 0; i < 40; ++i) {
    // std::launch::async gives each send a thread of its own; a deferred launch would run them one
    // after another inside get(). Odd numbers take the slow path, so quick and delayed answers
    // overlap.
    all.push_back(std::async(std::launch::async, [i] {
      auto a = get_args(url(i % 2 ? "/delay?ms=100" : "/echo"));
      return send(a);
    }));
  }
  for (auto& f : all) {
    Sent s = f.get();
    EXPECT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.record["status"], 200);
  }
}

TEST_F(SendDirect, TlsIsVerified) {
  // A second server, local to this test, since the suite's own one is used over plain http.
  NodeServer tls("http_test_server.mjs", {"--tls", server_cert(), server_key()});
  std::string port = std::to_string(tls.port());
  Sent s = send(get_args("https://localhost:" + port + "/echo"));
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["status"], 200);
  EXPECT_EQ(s.echo()["alpn"], "http/1.1") << "HTTP/2 is never offered";
  // Plain HTTP/1.1 over TLS as well.
  s = send(get_args("https://127.0.0.1:" + port + "/echo"));
  ASSERT_TRUE(s.ok) << s.error;
  // The certificate does not name this host.
  s = send(get_args("https://nocert.kobu.test:" + port + "/echo"));
  // A failed certificate check reads just like a refused connection; the message does not mention
  // TLS.
  EXPECT_EQ(s.error, "NetworkError: error sending request for url (https://nocert.kobu.test:" + port + "/echo)");
}

}  // namespace
}  // namespace kobu::testing

namespace kobu::testing {
namespace {

// The total time-out runs from the start of the exchange until the body has been read,
// across redirect hops (20 s in the product; shortened here).
TEST_F(SendDirect, DeadlineCoversHeadAndBody) {
  // Calls fetch_head directly because the test sets its own deadline. The deadline is a fixed
  // point in time, not a duration, so a redirect does not start it afresh.
  auto fetch = [](const std::string& path, std::chrono::milliseconds within) {
    http_engine::FetchRequest r;
    r.method = "GET";
    r.url = whatwg_url::parse(url(path)).value();
    http_engine::FetchOptions o;
    o.deadline = std::chrono::steady_clock::now() + within;
    return http_engine::fetch_head(*http_engine::direct_http_client(), std::move(r), o);
  };
  auto t0 = std::chrono::steady_clock::now();
  auto late = fetch("/delay?ms=3000", std::chrono::milliseconds(300));
  EXPECT_EQ(late.kind, http_engine::FetchResult::Kind::SendFailed);
  // The bound lies below the 3 s delay, which proves that the deadline ended the wait and not the
  // answer.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  // Through a redirect: the second hop gets what is left.
  late = fetch("/to?code=302&location=/delay%3Fms%3D3000", std::chrono::milliseconds(300));
  EXPECT_EQ(late.kind, http_engine::FetchResult::Kind::SendFailed);
  // The result names the hop that ran out of time, not the address first asked for.
  EXPECT_EQ(late.url, url("/delay?ms=3000"));
  // Head in time, body too slow.
  auto slow = fetch("/trickle?chunks=10&ms=100&size=1", std::chrono::milliseconds(400));
  ASSERT_EQ(slow.kind, http_engine::FetchResult::Kind::Head);
  // Ten chunks 100 ms apart need about a second, well past 400 ms. The head was already delivered
  // as a success, so the time-out shows up here, in the result of the finished transfer.
  EXPECT_NE(slow.exchange->wait_done(), CURLE_OK);
  // And a body that makes it.
  auto quick = fetch("/trickle?chunks=3&ms=50&size=1", std::chrono::milliseconds(2000));
  ASSERT_EQ(quick.kind, http_engine::FetchResult::Kind::Head);
  EXPECT_EQ(quick.exchange->wait_done(), CURLE_OK);
}

}  // namespace
}  // namespace kobu::testing
