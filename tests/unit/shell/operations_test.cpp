/*
 * Tests run_operation, which asks the permission authority, then looks up the registered operation
 * and runs it, answering through the responder. ScriptedAuthority returns a preset answer and
 * stores what it was asked. The authority is global and is cleared after each test; registered
 * operations are not removed here, so each test uses its own names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "fake_responder.h"
#include "shell/operations.h"

namespace kobu::shell {
namespace {

using testing_support::FakeResponder;

// An unset answer admits the operation; a set one refuses it and becomes the error text the caller
// sees.
struct ScriptedAuthority : PermissionAuthority {
  std::optional<std::string> answer;
  mutable std::string seen_window, seen_operation, seen_args;
  // Optional, so that "never asked" differs from "asked about a page that is not local".
  mutable std::optional<bool> seen_local;
  std::optional<std::string> refuse(const std::string& window_label, bool local_page,
                                    const std::string& operation,
                                    const std::string& args_json) const override {
    seen_window = window_label;
    seen_local = local_page;
    seen_operation = operation;
    seen_args = args_json;
    return answer;
  }
};

class Operations : public testing::Test {
 protected:
  void TearDown() override { set_permission_authority(nullptr); }

  std::shared_ptr<FakeResponder> call(const std::string& name, bool local = true) {
    auto responder = std::make_shared<FakeResponder>();
    OperationCall c;
    c.name = name;
    c.args_json = R"({"path":"/x"})";
    c.window_label = "main";
    c.responder = responder;
    // Every answer the tests expect is already in the responder when this returns, so they read it
    // without waiting.
    run_operation(c, local);
    return responder;
  }
};

TEST_F(Operations, WithoutAnAuthorityEverythingIsRefused) {
  int runs = 0;
  // The lambda refers to a local of this test, so the name must not be called once the test has
  // ended.
  register_operation("test.ran", [&](const OperationCall& c) {
    ++runs;
    c.responder->resolve("null");
  });
  auto r = call("test.ran");
  EXPECT_EQ(r->error, "Command test.ran not allowed by ACL");
  EXPECT_EQ(runs, 0);
}

TEST_F(Operations, TheAuthorityDecidesBeforeTheOperationRuns) {
  auto authority = std::make_shared<ScriptedAuthority>();
  authority->answer = "forbidden path: /x";
  set_permission_authority(authority);
  int runs = 0;
  register_operation("test.read", [&](const OperationCall& c) {
    ++runs;
    c.responder->resolve(R"("text")");
  });

  auto refused = call("test.read", false);
  EXPECT_EQ(refused->error, "forbidden path: /x");
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(authority->seen_window, "main");
  EXPECT_EQ(authority->seen_local, false);
  EXPECT_EQ(authority->seen_operation, "test.read");
  EXPECT_EQ(authority->seen_args, R"({"path":"/x"})");

  // The same authority object stays installed; clearing its answer is enough to change the next
  // decision.
  authority->answer.reset();
  auto admitted = call("test.read");
  EXPECT_EQ(admitted->value, R"("text")");
  EXPECT_EQ(admitted->answers, 1);
  EXPECT_EQ(runs, 1);
}

TEST_F(Operations, AdmittedButUnknownOrFailingOperationsAreRefused) {
  // A fresh ScriptedAuthority has no answer and so admits everything, which lets the call get as
  // far as the lookup.
  set_permission_authority(std::make_shared<ScriptedAuthority>());
  EXPECT_EQ(call("test.nobody")->error, "Command test.nobody not found");

  // The exception must not escape run_operation: its what() text becomes the error reply.
  register_operation("test.throws",
                     [](const OperationCall&) { throw std::runtime_error("disk on fire"); });
  EXPECT_EQ(call("test.throws")->error, "disk on fire");
}

}  // namespace
}  // namespace kobu::shell
