/*
 * Tests the bridge between page script and shell. Tables check the free functions: which URIs
 * count as the app, which pattern an origin gives, where navigation may go, and how replies,
 * channel references and the nonce are formed. The Routing_ fixture sends whole messages through
 * route_message, which checks nonce and origin first, hands dotted names to registered operations
 * and passes plain names to the routing's command handler. A FakeResponder catches the answer. The
 * permission authority is global state, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fake_responder.h"
#include "shell/bridge.h"
#include "src/typed_json/typed_json.h"

namespace kobu::shell {
namespace {

using testing_support::FakeResponder;

TEST(AppOrigin, OnlyTheEmbeddedOriginAndTheDevelopmentServer) {
  const std::optional<std::string> none;
  const std::optional<std::string> dev = "http://127.0.0.1:5173";
  const std::tuple<std::string, bool, bool> cases[] = {
      // uri, app origin without / with the development server
      {"kobu://app/", true, true},
      {"kobu://app", true, true},
      {"kobu://app/login?x=1#y", true, true},
      {"kobu://app.evil/", false, false},
      {"kobu://apple/", false, false},
      {"kobu://other/", false, false},
      {"https://app/", false, false},
      {"http://127.0.0.1:5173/", false, true},
      {"http://127.0.0.1:51730/", false, false},
      {"http://127.0.0.1:5173.evil/", false, false},
      {"about:blank", false, false},
      {"", false, false},
  };
  for (const auto& [uri, plain, with_dev] : cases) {
    EXPECT_EQ(is_app_origin(uri, none), plain) << uri;
    EXPECT_EQ(is_app_origin(uri, dev), with_dev) << uri;
  }
}

TEST(ScriptPattern, LeavesOutThePortWebKitWouldNeverMatch) {
  const std::pair<std::string, std::string> cases[] = {
      {"kobu://app", "kobu://app/*"},
      {"http://127.0.0.1:5173", "http://127.0.0.1/*"},
      {"http://localhost", "http://localhost/*"},
      {"http://[::1]:5173", "http://[::1]/*"},
      {"http://[::1]", "http://[::1]/*"},
  };
  for (const auto& [origin, pattern] : cases) EXPECT_EQ(script_pattern(origin), pattern) << origin;
}

TEST(Navigation, StaysOnTheAppAndItsOwnDocuments) {
  // No development origin is passed below, so the local server's address is refused like any other
  // site. Of the about: pages just blank and srcdoc pass, and a blob: URI is shown with the app's
  // origin inside it.
  const std::pair<std::string, bool> cases[] = {
      {"kobu://app/export-docs", true}, {"about:blank", true},
      {"about:srcdoc", true},           {"data:text/html,hi", true},
      {"blob:kobu://app/1234", true},   {"https://example.com/", false},
      {"http://127.0.0.1:5173/", false}, {"file:///etc/passwd", false},
      {"about:config", false},          {"kobu://elsewhere/", false},
  };
  for (const auto& [uri, allowed] : cases) {
    EXPECT_EQ(navigation_allowed(uri, std::nullopt), allowed) << uri;
  }
}

TEST(Replies, AreJsonTheScriptCanParse) {
  auto ok = typed_json::parse(reply_ok(R"({"a":[1,2]})"));
  EXPECT_TRUE(typed_json::read<bool>(*ok.find("ok")));
  EXPECT_EQ(ok.find("value")->find("a")->array.size(), 2u);
  // An empty result still has to leave a valid object, so it becomes a null value instead of
  // nothing after the colon.
  EXPECT_EQ(typed_json::parse(reply_ok("")).find("value")->kind, typed_json::Value::Kind::null);

  // The three texts cover a plain message, characters that JSON must escape, and a byte that is
  // not UTF-8.
  for (std::string text : {std::string("Command x not found"), std::string("quote \" back \\ nl \n"),
                           std::string("bad \xFF byte")}) {
    auto error = typed_json::parse(reply_error(text));
    EXPECT_FALSE(typed_json::read<bool>(*error.find("ok")));
    std::string got = typed_json::read<std::string>(*error.find("error"));
    // Valid text comes back unchanged. The lone FF byte cannot stand in JSON, so it arrives as
    // U+FFFD, the bytes EF BF BD.
    if (typed_json::is_valid_utf8(text)) EXPECT_EQ(got, text);
    else EXPECT_EQ(got, "bad \xEF\xBF\xBD byte");
  }
}

TEST(ChannelReference, ParsesOnlyTheShellsForm) {
  EXPECT_EQ(parse_channel_ref("__CHANNEL__:7"), 7u);
  // This is 2^64 - 1, the largest id that fits. The twenty nines below overflow and have to be
  // refused, not wrapped or clamped.
  EXPECT_EQ(parse_channel_ref("__CHANNEL__:18446744073709551615"), 18446744073709551615u);
  for (const char* bad : {"__CHANNEL__:", "__CHANNEL__:-1", "__CHANNEL__:1x", "__CHANNEL__:99999999999999999999",
                          "__channel__:1", "7", ""}) {
    EXPECT_FALSE(parse_channel_ref(bad)) << bad;
  }
}

TEST(BridgeScript, CarriesTheNonceOnce) {
  std::string nonce = make_nonce();
  EXPECT_EQ(nonce.size(), 64u);
  EXPECT_NE(nonce, make_nonce());
  std::string script = bridge_script(nonce);
  // The nonce is looked for with its quotes, so it must sit in the script as a complete string
  // literal.
  EXPECT_NE(script.find('"' + nonce + '"'), std::string::npos);
  EXPECT_EQ(script.find("@NONCE@"), std::string::npos);
}

struct RecordedCall {
  std::string name;
  std::optional<std::string> args;
};

// Admits every operation by returning nullopt and records who asked for what. The list is mutable
// because refuse is const.
struct AdmitAll : PermissionAuthority {
  mutable std::vector<std::pair<std::string, bool>> seen;
  std::optional<std::string> refuse(const std::string& window, bool local, const std::string& op,
                                    const std::string&) const override {
    seen.emplace_back(window + " " + op, local);
    return std::nullopt;
  }
};

class Routing_ : public testing::Test {
 protected:
  void SetUp() override {
    routing.nonce = "n0nce";
    routing.window_label = "main";
    // Each call is recorded before its name is checked, so unknown commands count in calls too.
    // Returning false without answering leaves it to route_message to send the "not found" reply.
    // The lambda captures this, so routing must not be used after the fixture is gone.
    routing.commands = [this](base::CommandCall call) {
      calls.push_back({call.name, call.args_json});
      if (call.name != "known_cmd") return false;
      call.responder->resolve("[]");
      return true;
    };
  }
  // An authority left behind would admit operations in a later test that expects none.
  void TearDown() override { set_permission_authority(nullptr); }

  // The defaults form a message that passes the nonce and origin checks, so a test overrides just
  // the part it is about.
  std::shared_ptr<FakeResponder> send(const std::string& cmd,
                                      std::optional<std::string> args = "{}",
                                      const std::string& nonce = "n0nce",
                                      const std::string& uri = "kobu://app/") {
    auto responder = std::make_shared<FakeResponder>();
    route_message({uri, nonce, cmd, std::move(args)}, responder, routing);
    return responder;
  }

  Routing routing;
  std::vector<RecordedCall> calls;
};

TEST_F(Routing_, ForeignMessagesAreRefusedBeforeAnythingRuns) {
  const std::pair<std::string, std::string> foreign[] = {
      {"wrong", "kobu://app/"},          // a frame without the token
      {"", "kobu://app/"},
      {"n0nce", "https://example.com/"}, // the web view shows another site
      {"n0nce", "kobu://app.evil/"},
  };
  for (const auto& [nonce, uri] : foreign) {
    auto r = send("known_cmd", "{}", nonce, uri);
    EXPECT_EQ(r->error, std::string(kForeignMessageRefusal)) << nonce << " " << uri;
  }
  // An unset nonce must not match a message that also carries none, or a routing that was never
  // given its token would accept such messages.
  routing.nonce.clear();
  EXPECT_EQ(send("known_cmd", "{}", "")->error, std::string(kForeignMessageRefusal));
  EXPECT_TRUE(calls.empty());
}

TEST_F(Routing_, CommandsGoToTheHandlerUnknownOnesAreNotFound) {
  auto known = send("known_cmd", R"({"limit":3})");
  EXPECT_EQ(known->value, "[]");
  auto unknown = send("Known_Cmd");
  EXPECT_EQ(unknown->error, "Command Known_Cmd not found");
  // Absent arguments reach the command handler as nullopt, while an operation gets "{}" in their
  // place.
  auto raw = send("known_cmd", std::nullopt);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].args, R"({"limit":3})");
  EXPECT_FALSE(calls[2].args);
  // Three sends and three answers in total: a second reply to one message would raise the sum.
  EXPECT_EQ(known->answers + unknown->answers + raw->answers, 3);
}

TEST_F(Routing_, DottedNamesAreShellOperations) {
  auto authority = std::make_shared<AdmitAll>();
  set_permission_authority(authority);
  register_operation("probe.echo", [](const OperationCall& c) { c.responder->resolve(c.args_json); });
  EXPECT_EQ(send("probe.echo", R"({"a":1})")->value, R"({"a":1})");
  EXPECT_EQ(send("probe.echo", std::nullopt)->value, "{}");
  // The authority is asked before the name is looked up, which is why this unregistered operation
  // still shows in seen and makes its size 3.
  EXPECT_EQ(send("probe.missing")->error, "Command probe.missing not found");
  EXPECT_TRUE(calls.empty());  // never reached the command handler
  ASSERT_EQ(authority->seen.size(), 3u);
  EXPECT_EQ(authority->seen[0], std::make_pair(std::string("main probe.echo"), true));

  // The operation is still registered, but with no authority set the answer is a refusal, not an
  // admission.
  set_permission_authority(nullptr);
  EXPECT_EQ(send("probe.echo")->error, "Command probe.echo not allowed by ACL");
}

}  // namespace
}  // namespace kobu::shell
