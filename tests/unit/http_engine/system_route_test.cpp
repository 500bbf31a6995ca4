// Cancelling on the system-proxy route, in a process whose system proxy is set up
// before its first use (the setting is read once per run).
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "tests/unit/http_engine/send_support.h"

namespace kobu::testing {
namespace {

class SystemRoute : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!in_sandbox()) return;
    origin_ = new NodeServer("http_test_server.mjs");
    proxy_ = new NodeServer("test_proxy.mjs", {"--refuse", "refused.kobu.test"});
    // No desktop setting can reach this process; the environment names the proxy.
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    ::setenv("http_proxy", proxy_->url().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete origin_;
    delete proxy_;
    origin_ = proxy_ = nullptr;
  }
  void SetUp() override { KOBU_NEED_SANDBOX(); }

  static std::future<Sent> start(http_engine::SendHttpRequestArgs a) {
    a.use_system_proxy = true;
    return start_send(a);
  }
  static int delays() { return std::stoi(plain_get(origin_->url() + "/__count?path=/delay")); }
  static int proxied() { return std::stoi(plain_get(proxy_->url() + "/__count")); }

  static NodeServer* origin_;
  static NodeServer* proxy_;
};
NodeServer* SystemRoute::origin_ = nullptr;
NodeServer* SystemRoute::proxy_ = nullptr;

TEST_F(SystemRoute, CancelDuringTheProxyAttemptDoesNotFallBack) {
  int before_delays = delays(), before_proxied = proxied();
  auto a = get_args(origin_->url("api.kobu.test") + "/delay?ms=3000");
  auto f = start(a);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  http_engine::cancel_http_request(a.request_id);
  EXPECT_EQ(f.get().error, "RequestCancelled");
  EXPECT_EQ(proxied(), before_proxied + 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(delays(), before_delays + 1) << "only the proxied attempt reached the server";
}

TEST_F(SystemRoute, CancelDuringTheFallbackAttempt) {
  int before_delays = delays(), before_proxied = proxied();
  // The proxy refuses this host with 502; the direct attempt then waits for its head.
  auto a = get_args(origin_->url("refused.kobu.test") + "/delay?ms=3000");
  auto f = start(a);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  http_engine::cancel_http_request(a.request_id);
  EXPECT_EQ(f.get().error, "RequestCancelled");
  EXPECT_EQ(proxied(), before_proxied + 1);
  EXPECT_EQ(delays(), before_delays + 1);
}

TEST_F(SystemRoute, FallbackAnswerAndProxiedAnswer) {
  Sent s = start(get_args(origin_->url("refused.kobu.test") + "/echo")).get();
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["status"], 200);
  EXPECT_TRUE(s.sent_header("Via").empty());
  s = start(get_args(origin_->url("api.kobu.test") + "/status?code=500")).get();
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["status"], 500) << "no fallback on other statuses";
}

TEST_F(SystemRoute, SettingIsReadOncePerRun) {
  int before = proxied();
  Sent s = start(get_args(origin_->url("api.kobu.test") + "/echo")).get();
  ASSERT_TRUE(s.ok) << s.error;
  // A change after the first use is not seen: the first proxy keeps serving.
  std::string elsewhere = "http://127.0.0.1:" + std::to_string(free_port());
  ::setenv("http_proxy", elsewhere.c_str(), 1);
  s = start(get_args(origin_->url("api.kobu.test") + "/echo")).get();
  ::setenv("http_proxy", proxy_->url().c_str(), 1);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(proxied(), before + 2);
}

}  // namespace
}  // namespace kobu::testing
