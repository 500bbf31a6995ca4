// The custom-proxy route against real proxies: tinyproxy (HTTP, Basic credentials),
// microsocks (SOCKS5 with user name and password) and a TLS-wrapped HTTP proxy.
#include <gtest/gtest.h>

#include "http_engine/shared_clients.h"
#include "tests/unit/http_engine/send_support.h"

namespace kobu::testing {
namespace {

std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int val = 0, bits = -6;
  for (unsigned char c : in) {
    val = (val << 8) + c;
    bits += 8;
    while (bits >= 0) {
      out.push_back(t[(val >> bits) & 0x3F]);
      bits -= 6;
    }
  }
  if (bits > -6) out.push_back(t[((val << 8) >> (bits + 8)) & 0x3F]);
  while (out.size() % 4) out.push_back('=');
  return out;
}

class CustomProxy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!in_sandbox()) return;
    origin_ = new NodeServer("http_test_server.mjs");
    tls_origin_ = new NodeServer("http_test_server.mjs", {"--tls", server_cert(), server_key()});
  }
  static void TearDownTestSuite() {
    delete origin_;
    delete tls_origin_;
    origin_ = tls_origin_ = nullptr;
  }
  void SetUp() override { KOBU_NEED_SANDBOX(); }
  static http_engine::SendHttpRequestArgs via(const std::string& proxy, const std::string& url,
                                             std::optional<std::string> user = std::nullopt,
                                             std::optional<std::string> pass = std::nullopt) {
    auto a = get_args(url);
    a.custom_proxy_url = proxy;
    a.custom_proxy_username = user;
    a.custom_proxy_password = pass;
    a.use_system_proxy = true;  // ignored on this route
    return a;
  }
  static std::string target() { return origin_->url("api.kobu.test") + "/echo"; }
  static std::string tls_target() { return "https://api.kobu.test:" + std::to_string(tls_origin_->port()) + "/echo"; }
  static NodeServer* origin_;
  static NodeServer* tls_origin_;
};
NodeServer* CustomProxy::origin_ = nullptr;
NodeServer* CustomProxy::tls_origin_ = nullptr;

TEST_F(CustomProxy, ThroughTinyproxy) {
  Tinyproxy proxy;
  std::string at = "  http://127.0.0.1:" + std::to_string(proxy.port()) + "  ";
  Sent s = send(via(at, target()));
  ASSERT_TRUE(s.ok) << s.error;
  auto seen = s.sent_header("Via");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("tinyproxy"), std::string::npos);
  // An https target through CONNECT.
  s = send(via(at, tls_target()));
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["status"], 200);
}

TEST_F(CustomProxy, BasicCredentials) {
  Tinyproxy proxy("user", "secret");
  std::string at = "http://127.0.0.1:" + std::to_string(proxy.port());
  // tinyproxy refuses with 401 or 407; either way the refusal is the answer (no fallback).
  struct Case { std::string url; std::optional<std::string> user, pass; bool admitted; };
  for (const Case& c : std::vector<Case>{
           {at, "user", "secret", true},
           {at, "  user  ", "secret", true},  // the user name is trimmed
           {at, std::nullopt, std::nullopt, false},
           {at, "user", "wrong", false},
           {at, "user", " secret", false},  // the password is not
           {at, std::nullopt, "secret", false},  // a password alone adds nothing
           {"http://user:secret@127.0.0.1:" + std::to_string(proxy.port()), std::nullopt, std::nullopt, true},
           {"http://other:x@127.0.0.1:" + std::to_string(proxy.port()), "user", "secret", true},
       }) {
    Sent s = send(via(c.url, target(), c.user, c.pass));
    ASSERT_TRUE(s.ok) << s.error;
    int status = s.record["status"];
    EXPECT_EQ(status == 200, c.admitted) << status << " " << c.url << " " << c.user.value_or("-") << " " << c.pass.value_or("-");
    if (!c.admitted) EXPECT_TRUE(status == 401 || status == 407) << status;
  }
}

TEST_F(CustomProxy, UserNameWithoutPassword) {
  NodeServer proxy("test_proxy.mjs", {"--auth", "user:"});
  Sent s = send(via(proxy.url(), target(), "user", std::nullopt));
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["status"], 200);
  EXPECT_EQ(plain_get(proxy.url() + "/__last_auth"), "Basic " + base64("user:"));
  s = send(via(proxy.url(), target(), "user", ""));
  EXPECT_EQ(s.record["status"], 200);
}

TEST_F(CustomProxy, HttpsProxy) {
  NodeServer proxy("test_proxy.mjs", {"--tls", server_cert(), server_key()});
  std::string at = "https://localhost:" + std::to_string(proxy.port());
  for (const std::string& url : {target(), tls_target()}) {
    Sent s = send(via(at, url));
    ASSERT_TRUE(s.ok) << url << ": " << s.error;
    EXPECT_EQ(s.record["status"], 200);
  }
  EXPECT_EQ(plain_get("https://localhost:" + std::to_string(proxy.port()) + "/__count"), "2");
  // The proxy's certificate must match its name.
  Sent s = send(via("https://nocert.kobu.test:" + std::to_string(proxy.port()), target()));
  EXPECT_EQ(s.error.rfind("NetworkError: error sending request for url (", 0), 0u) << s.error;
}

TEST_F(CustomProxy, Socks5WithCredentials) {
  Microsocks socks("user", "pass");
  std::string port = std::to_string(socks.port());
  struct Case { std::string url; std::optional<std::string> user, pass; bool ok; };
  for (const Case& c : std::vector<Case>{
           {"socks5://127.0.0.1:" + port, "user", "pass", true},
           {"socks5h://127.0.0.1:" + port, "user", "pass", true},  // the proxy resolves api.kobu.test
           {"socks5://user:pass@127.0.0.1:" + port, std::nullopt, std::nullopt, true},
           {"socks5://127.0.0.1:" + port, "user", "wrong", false},
           {"socks5://127.0.0.1:" + port, std::nullopt, std::nullopt, false},
       }) {
    for (const std::string& url : {target(), tls_target()}) {
      Sent s = send(via(c.url, url, c.user, c.pass));
      if (c.ok) {
        EXPECT_TRUE(s.ok) << c.url << " " << url << ": " << s.error;
        EXPECT_EQ(s.record["status"], 200);
      } else {
        EXPECT_EQ(s.error, "NetworkError: error sending request for url (" + url + ")") << c.url;
      }
    }
  }
}

TEST_F(CustomProxy, RefusedSettingsAnswerWithoutSending) {
  const std::string tail = "'. Use http, https, socks5, or socks5h.";
  struct Case { std::string proxy; std::string error; };
  for (const Case& c : std::vector<Case>{
           {"ftp://h", "Unsupported proxy scheme 'ftp" + tail},
           {"127.0.0.1:8080", "Invalid custom proxy URL: relative URL without a base"},
           {"socks5://", "Custom proxy URL is missing a host"},
       }) {
    Sent s = send(via(c.proxy, target()));
    EXPECT_EQ(s.error, c.error);
  }
  // A private target goes direct: the bad proxy is never looked at.
  Sent s = send(via("ftp://h", origin_->url("localhost") + "/echo"));
  EXPECT_TRUE(s.ok) << s.error;
  // No fallback on this route: a dead proxy is the answer.
  int dead = free_port();
  s = send(via("http://127.0.0.1:" + std::to_string(dead), target()));
  EXPECT_EQ(s.error, "NetworkError: error sending request for url (" + target() + ")");
}

TEST_F(CustomProxy, ClientsAreCachedByUrlUserAndPassword) {
  Tinyproxy proxy("user", "secret");
  std::string at = "http://127.0.0.1:" + std::to_string(proxy.port());
  auto a = http_engine::custom_proxy_http_client(at, std::string("user"), std::string("secret"));
  auto b = http_engine::custom_proxy_http_client(at, std::string("user"), std::string("secret"));
  auto c = http_engine::custom_proxy_http_client(at, std::string("user"), std::string("other"));
  ASSERT_TRUE(a.client && b.client && c.client);
  EXPECT_EQ(a.client, b.client);
  EXPECT_NE(a.client, c.client);
  // The stale one stays cached beside the new one.
  auto again = http_engine::custom_proxy_http_client(at, std::string("user"), std::string("secret"));
  EXPECT_EQ(again.client, a.client);
  // The user name and password are kept apart in the key ("a" + "bc" is not "ab" + "c").
  auto d = http_engine::custom_proxy_http_client(at, std::string("a"), std::string("bc"));
  auto e = http_engine::custom_proxy_http_client(at, std::string("ab"), std::string("c"));
  EXPECT_NE(d.client, e.client);
}

}  // namespace
}  // namespace kobu::testing
