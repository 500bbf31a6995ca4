// Cancelling sends by their id while the response head is awaited, and not after.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "http_engine/cancel_registry.h"
#include "tests/servers/node_server_suite.h"
#include "tests/unit/http_engine/send_support.h"

namespace kobu::testing {
namespace {

using Clock = std::chrono::steady_clock;

class Cancel : public NodeServerSuite {};

TEST_F(Cancel, DuringDelayedHeadAnswersQuickly) {
  auto a = get_args(url("/delay?ms=3000"));
  auto f = start_send(a);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  auto t0 = Clock::now();
  ASSERT_TRUE(http_engine::cancel_http_request(a.request_id).ok);
  Sent s = f.get();
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0);
  EXPECT_EQ(s.error, "RequestCancelled");
  EXPECT_LT(took.count(), 100) << "25 ms polling plus scheduling";
  // The id is unregistered once the send is over; cancelling again is harmless.
  EXPECT_EQ(http_engine::cancel_http_request(a.request_id).text, "null");
}

TEST_F(Cancel, BeforeTheTaskStartsIsNotLost) {
  int before = count("/delay");
  auto a = get_args(url("/delay?ms=50"));
  http_engine::ArrivalRegistration reg = http_engine::register_send_on_arrival(a.request_id);
  ASSERT_TRUE(http_engine::cancel_http_request(a.request_id).ok);
  CommandOutcome out = http_engine::send_http_request(a, std::move(reg));
  EXPECT_EQ(out.text, "RequestCancelled");
  EXPECT_EQ(count("/delay"), before) << "nothing may be sent";
}

TEST_F(Cancel, AfterTheHeadChangesNothing) {
  // Head at once, then one byte every 50 ms.
  auto a = get_args(url("/trickle?chunks=6&ms=50&size=1"));
  auto f = start_send(a);
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  http_engine::cancel_http_request(a.request_id);
  Sent s = f.get();
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(s.record["body"], "aaaaaa");
}

TEST_F(Cancel, DuringRedirectChainBeforeFinalHead) {
  auto a = get_args(url("/to?code=302&location=/delay%3Fms%3D3000"));
  auto f = start_send(a);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  http_engine::cancel_http_request(a.request_id);
  EXPECT_EQ(f.get().error, "RequestCancelled");
}

TEST_F(Cancel, SameIdTwiceReachesOnlyTheLatest) {
  auto first = get_args(url("/delay?ms=600"));
  auto second = first;
  auto f1 = start_send(first);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  auto f2 = start_send(second);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  http_engine::cancel_http_request(first.request_id);
  EXPECT_EQ(f2.get().error, "RequestCancelled");
  Sent s1 = f1.get();
  EXPECT_TRUE(s1.ok) << s1.error;
}

TEST_F(Cancel, IdCanBeUsedAgainAfterwards) {
  auto a = get_args(url("/delay?ms=3000"));
  auto f = start_send(a);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  http_engine::cancel_http_request(a.request_id);
  ASSERT_EQ(f.get().error, "RequestCancelled");
  a.url = url("/echo");
  Sent s = start_send(a).get();
  EXPECT_TRUE(s.ok) << s.error;
}

}  // namespace
}  // namespace kobu::testing
