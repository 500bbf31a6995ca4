// A test suite whose tests share one scriptable server (http_test_server.mjs), started
// once for the suite inside the sandbox.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/servers/test_peers.h"

namespace kobu::testing {

class NodeServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (in_sandbox()) server_ = new NodeServer("http_test_server.mjs");
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { KOBU_NEED_SANDBOX(); }
  static std::string url(const std::string& path) { return server_->url() + path; }
  // How many requests the server has seen for `path`.
  static int count(const std::string& path) { return std::stoi(plain_get(url("/__count?path=" + path))); }

  // Suites run one after another, so one slot serves them all.
  inline static NodeServer* server_ = nullptr;
};

}  // namespace kobu::testing
