// What a logged send writes to the request log, and the public address lookup.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <thread>

#include "base/data_paths.h"
#include "http_engine/shared_clients.h"
#include "src/request_log/public_address.h"
#include "tests/unit/http_engine/send_support.h"

namespace kobu::testing {
namespace {

using nlohmann::json;

class LoggedSend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!in_sandbox()) return;
    origin_ = new NodeServer("http_test_server.mjs");
    log_ = work_dir() + "/request_logs.jsonl";
    base::set_log_path(log_);
    request_log::set_egress_ip_echo_url(origin_->url("echo.kobu.test") + "/ip");
  }
  static void TearDownTestSuite() {
    delete origin_;
    origin_ = nullptr;
  }
  void SetUp() override {
    KOBU_NEED_SANDBOX();
    std::remove(log_.c_str());
    request_log::clear_egress_ip_cache_for_test();
  }
  static std::vector<json> entries() {
    std::vector<json> out;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }
  static int lookups() { return std::stoi(plain_get(origin_->url() + "/__count?path=/ip")); }
  static http_engine::SendHttpRequestArgs logged(const std::string& url) {
    auto a = get_args(url);
    a.log_request = true;
    return a;
  }
  static NodeServer* origin_;
  static std::string log_;
};
NodeServer* LoggedSend::origin_ = nullptr;
std::string LoggedSend::log_;

TEST_F(LoggedSend, AnsweredRequest) {
  auto a = logged(origin_->url("localhost") + "/status?code=404");
  a.method = "delete";
  a.custom_proxy_url = "http://127.0.0.1:1";  // a local target ignores it
  Sent s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  auto e = entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["method"], "DELETE");
  EXPECT_EQ(e[0]["url"], a.url);
  EXPECT_EQ(e[0]["status"], 404);
  EXPECT_EQ(e[0]["statusText"], "Not Found");
  EXPECT_EQ(e[0]["timeMs"], s.record["timeMs"]);
  EXPECT_EQ(e[0]["sizeBytes"], 6);
  EXPECT_EQ(e[0]["useProxy"], false);
  EXPECT_EQ(e[0]["clientIp"], "203.0.113.7");
  EXPECT_TRUE(e[0]["error"].is_null());
}

TEST_F(LoggedSend, FailuresAreLoggedWithTheirText) {
  auto cancelled = logged(origin_->url() + "/delay?ms=3000");
  auto reg = std::make_shared<http_engine::ArrivalRegistration>(http_engine::register_send_on_arrival(cancelled.request_id));
  auto f = std::async(std::launch::async, [&] { return http_engine::send_http_request(cancelled, std::move(*reg)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  http_engine::cancel_http_request(cancelled.request_id);
  EXPECT_EQ(f.get().text, "RequestCancelled");

  auto refused = logged(origin_->url("api.kobu.test") + "/echo");
  refused.custom_proxy_url = "gopher://h";
  Sent s = send(refused);
  EXPECT_EQ(s.error, "Unsupported proxy scheme 'gopher'. Use http, https, socks5, or socks5h.");

  auto e = entries();
  ASSERT_EQ(e.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(e[i]["status"], 0);
    EXPECT_EQ(e[i]["statusText"], "");
    EXPECT_EQ(e[i]["sizeBytes"], 0);
    EXPECT_EQ(e[i]["useProxy"], false);
    EXPECT_EQ(e[i]["clientIp"], "203.0.113.7");
  }
  EXPECT_EQ(e[0]["error"], "RequestCancelled");
  EXPECT_GE(e[0]["timeMs"].get<double>(), 100.0) << "timed from registration to the entry";
  EXPECT_EQ(e[1]["error"], s.error);
}

TEST_F(LoggedSend, PasswordInTheAddressLeavesNeitherLogNorRejection) {
  Sent s = send(logged("http://alice:S3cretPW@127.0.0.1:1/api?key=K"));
  ASSERT_FALSE(s.ok);
  EXPECT_EQ(s.error, "NetworkError: error sending request for url (http://127.0.0.1:1/api?key=K)");
  auto e = entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["url"], "http://127.0.0.1:1/api?key=K");
  EXPECT_EQ(e[0]["error"], s.error);
  std::ifstream in(log_);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file.find("S3cretPW"), std::string::npos) << file;
  EXPECT_EQ(file.find("alice"), std::string::npos) << file;
}

TEST_F(LoggedSend, UnloggedSendLooksNothingUp) {
  int before = lookups();
  Sent s = send(get_args(origin_->url() + "/echo"));
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(lookups(), before);
  EXPECT_TRUE(entries().empty());
}

TEST_F(LoggedSend, ProxiedLookupTakesTheCustomProxy) {
  Tinyproxy proxy;
  auto a = logged(origin_->url("api.kobu.test") + "/echo");
  a.custom_proxy_url = "http://127.0.0.1:" + std::to_string(proxy.port());
  Sent s = send(a);
  ASSERT_TRUE(s.ok) << s.error;
  auto e = entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["useProxy"], true);
  EXPECT_EQ(e[0]["clientIp"], "203.0.113.7");
}

class PublicAddress : public LoggedSend {
 protected:
  std::optional<std::string> lookup(const std::string& query, bool via_proxy = false) {
    request_log::set_egress_ip_echo_url(origin_->url("echo.kobu.test") + "/ip" + query);
    return request_log::resolve_egress_ip(*http_engine::direct_http_client(), via_proxy);
  }
  void TearDown() override {
    if (origin_) request_log::set_egress_ip_echo_url(origin_->url("echo.kobu.test") + "/ip");
  }
};

TEST_F(PublicAddress, AcceptedAnswers) {
  struct Case { std::string query; std::optional<std::string> ip; };
  for (const Case& c : std::vector<Case>{
           {"?body=203.0.113.7%0A", "203.0.113.7"},
           {"?body=%20%202001:db8::1%20", "2001:db8::1"},
           // UTF-16 with a byte-order mark, whatever the content type claims.
           {"?ct=text/plain;charset=latin1&hex=fffe3100390038002e00350031002e003100300030002e0031000a00", "198.51.100.1"},
           {"?ct=text/plain;charset=utf-16be&hex=0031002e0032002e0033002e0034", "1.2.3.4"},
           {"?body=10.0.0.8", std::nullopt},
           {"?body=127.0.0.1", std::nullopt},
           {"?body=localhost", std::nullopt},
           {"?body=fd00::1", std::nullopt},
           {"?body=", std::nullopt},
           {"?body=%20%0A%20", std::nullopt},
           // An error page or any other text is never an address.
           {"?status=503&body=203.0.113.9", std::nullopt},
           {"?status=302&body=203.0.113.9", std::nullopt},
           {"?body=%3Chtml%3Eoops%3C/html%3E", std::nullopt},
           {"?body=203.0.113.7%20203.0.113.8", std::nullopt},
       }) {
    request_log::clear_egress_ip_cache_for_test();
    EXPECT_EQ(lookup(c.query), c.ip) << c.query;
  }
  // An endpoint that cannot be reached.
  request_log::clear_egress_ip_cache_for_test();
  request_log::set_egress_ip_echo_url("http://127.0.0.1:" + std::to_string(free_port()) + "/ip");
  EXPECT_EQ(request_log::resolve_egress_ip(*http_engine::direct_http_client(), false), std::nullopt);
  // No endpoint configured: no lookup at all.
  int before = lookups();
  request_log::set_egress_ip_echo_url("");
  EXPECT_EQ(request_log::resolve_egress_ip(*http_engine::direct_http_client(), false), std::nullopt);
  EXPECT_EQ(lookups(), before);
}

TEST_F(PublicAddress, CacheByAgeAndRoute) {
  int before = lookups();
  EXPECT_EQ(lookup("?body=203.0.113.1"), "203.0.113.1");
  // Cached: another answer is not asked for while the entry is young.
  EXPECT_EQ(lookup("?body=203.0.113.2"), "203.0.113.1");
  request_log::age_egress_ip_cache_for_test(std::chrono::milliseconds(59900));
  EXPECT_EQ(lookup("?body=203.0.113.2"), "203.0.113.1");
  EXPECT_EQ(lookups(), before + 1);
  request_log::age_egress_ip_cache_for_test(std::chrono::milliseconds(100));
  EXPECT_EQ(lookup("?body=203.0.113.2"), "203.0.113.2");
  EXPECT_EQ(lookups(), before + 2);

  // One slot: each change of route asks again.
  EXPECT_EQ(lookup("?body=203.0.113.3", true), "203.0.113.3");
  EXPECT_EQ(lookup("?body=203.0.113.4", false), "203.0.113.4");
  EXPECT_EQ(lookups(), before + 4);

  // A refused answer leaves the slot as it was.
  request_log::age_egress_ip_cache_for_test(std::chrono::seconds(61));
  EXPECT_EQ(lookup("?body=10.0.0.8", false), std::nullopt);
  request_log::age_egress_ip_cache_for_test(std::chrono::seconds(-61));
  EXPECT_EQ(lookup("?body=203.0.113.5", false), "203.0.113.4");
}

}  // namespace
}  // namespace kobu::testing
