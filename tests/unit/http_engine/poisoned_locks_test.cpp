// Unusable locks: each test poisons a lock for the rest of its process (ctest runs every
// test in a process of its own).
#include <gtest/gtest.h>

#include "http_engine/cancel_registry.h"
#include "http_engine/send_args.h"
#include "http_engine/shared_clients.h"

namespace kobu::http_engine {
namespace {

TEST(PoisonedLocks, CancelRegistry) {
  cancel_registry().poison_for_test();
  SendHttpRequestArgs a;
  a.request_id = "p";
  a.method = "GET";
  a.url = "http://127.0.0.1:1/";
  CommandOutcome out = send_http_request(a);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.text, "Cancel registry lock poisoned");
  out = cancel_http_request("p");
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.text, "Cancel registry lock poisoned");
  EXPECT_TRUE(register_send_on_arrival("q").poisoned());
}

TEST(PoisonedLocks, CustomProxyClientCache) {
  poison_custom_proxy_clients_for_test();
  ClientResult r = custom_proxy_http_client("http://127.0.0.1:1", std::nullopt, std::nullopt);
  EXPECT_FALSE(r.client);
  EXPECT_EQ(r.error, "Custom proxy client cache lock poisoned");
  SendHttpRequestArgs a;
  a.request_id = "c";
  a.method = "GET";
  a.url = "http://api.example.test/";
  a.custom_proxy_url = "http://127.0.0.1:1";
  EXPECT_EQ(send_http_request(a).text, "Custom proxy client cache lock poisoned");
}

}  // namespace
}  // namespace kobu::http_engine
