// Sending through the engine's command from tests, and reading the server's echo.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "http_engine/cancel_registry.h"
#include "http_engine/send_args.h"
#include "tests/servers/test_peers.h"

namespace kobu::testing {

struct Sent {
  bool ok = false;
  std::string error;
  nlohmann::json record;  // when ok
  // The /echo body of the record, parsed.
  nlohmann::json echo() const { return nlohmann::json::parse(record["body"].get<std::string>()); }
  // Every value the server saw for a header name (any letter case).
  std::vector<std::string> sent_header(const std::string& name) const {
    std::vector<std::string> out;
    const nlohmann::json e = echo();
    for (const auto& h : e["headers"]) {
      if (strcasecmp(h[0].get<std::string>().c_str(), name.c_str()) == 0) out.push_back(h[1]);
    }
    return out;
  }
};

inline http_engine::SendHttpRequestArgs get_args(const std::string& url) {
  http_engine::SendHttpRequestArgs a;
  // Tests send from many threads at once.
  static std::atomic<int> next{0};
  a.request_id = "test-" + std::to_string(++next);
  a.method = "GET";
  a.url = url;
  return a;
}

inline Sent to_sent(const CommandOutcome& out) {
  Sent s;
  s.ok = out.ok;
  if (out.ok) {
    s.record = nlohmann::json::parse(out.text);
  } else {
    s.error = out.text;
  }
  return s;
}

inline Sent send(const http_engine::SendHttpRequestArgs& args) { return to_sent(http_engine::send_http_request(args)); }

// Starts a send the way the dispatcher does: registered on arrival, sent from a task.
inline std::future<Sent> start_send(const http_engine::SendHttpRequestArgs& args) {
  auto reg = std::make_shared<http_engine::ArrivalRegistration>(http_engine::register_send_on_arrival(args.request_id));
  return std::async(std::launch::async,
                    [args, reg] { return to_sent(http_engine::send_http_request(args, std::move(*reg))); });
}

}  // namespace kobu::testing
