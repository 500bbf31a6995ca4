// The system-proxy route: GNOME's setting through GSettings' keyfile backend and the
// environment variables, each case in a fresh engine process; and its fallback to direct.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/servers/test_peers.h"

#ifndef KOBU_ENGINE_PROBE
#error "KOBU_ENGINE_PROBE must name the probe program"
#endif

namespace kobu::testing {
namespace {

using nlohmann::json;

// One origin and one proxy server serve the whole suite, while each probe() call starts its own
// engine process, so a setting made for one case cannot leak into the next. The cases tell the
// route by two signs: the proxy's own request counter and useProxy in the probe's log.
class SystemProxy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Outside the sandbox both pointers stay null, so SetUp states the same requirement before a
    // test body can use them.
    if (!in_sandbox()) return;
    origin_ = new NodeServer("http_test_server.mjs");
    proxy_ = new NodeServer("test_proxy.mjs");
  }
  static void TearDownTestSuite() {
    // Deleting a null pointer does nothing, so this also holds when the set-up returned early.
    delete origin_;
    delete proxy_;
    origin_ = proxy_ = nullptr;
  }
  void SetUp() override {
    KOBU_NEED_SANDBOX();
  }

  // A keyfile for org.gnome.system.proxy; empty text: no setting at all.
  static std::string settings_home(const std::string& keyfile) {
    // The counter gives each call a folder of its own (config-1, config-2, ...), so no probe reads
    // an earlier keyfile.
    static int n = 0;
    std::string home = work_dir() + "/config-" + std::to_string(++n);
    // The keyfile backend looks for glib-2.0/settings/keyfile below XDG_CONFIG_HOME, which probe()
    // points at the returned folder.
    std::string dir = home + "/glib-2.0/settings";
    std::system(("mkdir -p '" + dir + "'").c_str());
    if (!keyfile.empty()) std::ofstream(dir + "/keyfile") << keyfile;
    return home;
  }
  static std::string manual(const std::string& kind, const std::string& host, int port) {
    return "[system/proxy]\nmode='manual'\n[system/proxy/" + kind + "]\nhost='" + host + "'\nport=" +
           std::to_string(port) + "\n";
  }

  // Answers come in the order of the sends but may be fewer, so a case checks the size before it
  // indexes. The log has one entry for each line the probe wrote.
  struct Run {
    std::vector<json> answers;
    std::vector<json> log;
  };
  // Runs the probe with these variables (and no others naming a proxy).
  static Run probe(const std::string& keyfile, std::map<std::string, std::string> env, std::vector<json> sends) {
    static int n = 0;
    std::string log = work_dir() + "/probe-log-" + std::to_string(++n) + ".jsonl";
    for (const char* v : {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy",
                          "NO_PROXY", "no_proxy", "DBUS_SESSION_BUS_ADDRESS"}) {
      // emplace adds the marker only where the case gave no value: with {"http_proxy", p} that one
      // keeps p and the other eight names get the marker. An empty string could not serve as
      // marker, because one case sets HTTP_PROXY to empty on purpose.
      env.emplace(v, "\x01unset");
    }
    // Assigned rather than emplaced, so these two win over anything the case passed in.
    env["GSETTINGS_BACKEND"] = "keyfile";
    env["XDG_CONFIG_HOME"] = settings_home(keyfile);
    // The address lookup goes to the same origin server as the sends, under another host name.
    std::vector<std::string> argv = {KOBU_ENGINE_PROBE, "--echo-url", origin_->url("echo.kobu.test") + "/ip", "--log", log};
    for (const auto& s : sends) argv.push_back(s.dump());
    Process p(argv, env);
    Run run;
    for (size_t i = 0; i < sends.size(); ++i) {
      auto line = p.read_line(std::chrono::seconds(30));
      // A missing line ends the reading and leaves answers short, so the size assertion in the
      // case reports it.
      if (!line) break;
      run.answers.push_back(json::parse(*line));
    }
    // The log is read only after the probe has ended, when nothing more is being written to it.
    p.wait();
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) run.log.push_back(json::parse(line));
    return run;
  }
  // logRequest matters to callers: without it a case has no log entry to examine.
  static json target_send(const std::string& path = "/echo") {
    return json{{"url", origin_->url("api.kobu.test") + path}, {"useSystemProxy", true}, {"logRequest", true}};
  }
  // The proxy counts for the whole suite, so cases compare with a value taken before the probe.
  // They also rely on this query not being counted itself.
  static int proxied() { return std::stoi(plain_get(proxy_->url() + "/__count")); }
  static std::string proxy_at(int port) { return "http://127.0.0.1:" + std::to_string(port); }

  static NodeServer* origin_;
  static NodeServer* proxy_;
};
NodeServer* SystemProxy::origin_ = nullptr;
NodeServer* SystemProxy::proxy_ = nullptr;

TEST_F(SystemProxy, SourcesAndTheirOrder) {
  int dead = free_port();  // a proxy that must not be used: nothing listens there
  struct Case {
    std::string name;
    std::string keyfile;
    std::map<std::string, std::string> env;
    std::string url;
  };
  std::string http_target = origin_->url("api.kobu.test") + "/echo";
  std::string p = proxy_at(proxy_->port());
  std::string d = proxy_at(dead);
  // Each row must end at the live proxy p. The dead port stands wherever a source that should
  // lose, or a setting that should not apply, could lead. A wrong pick could still be answered
  // through the direct fallback, so an ok answer proves little here; the counter and useProxy
  // decide.
  for (const Case& c : std::vector<Case>{
           {"GNOME web proxy wins over the environment", manual("http", "127.0.0.1", proxy_->port()), {{"http_proxy", d}}, http_target},
           {"GNOME SOCKS proxy is spoken to as an HTTP proxy", manual("socks", "127.0.0.1", proxy_->port()), {{"http_proxy", d}}, http_target},
           {"GNOME secure proxy serves plain http too", manual("https", "127.0.0.1", proxy_->port()), {}, http_target},
           {"enabled with an empty host: the environment", manual("http", "", dead), {{"http_proxy", p}}, http_target},
           {"empty HTTP_PROXY, then http_proxy", "", {{"HTTP_PROXY", ""}, {"http_proxy", p}}, http_target},
           {"only HTTPS_PROXY serves http", "", {{"HTTPS_PROXY", p}}, http_target},
           {"a value that is no proxy URL is skipped", "", {{"http_proxy", "not a proxy url"}, {"all_proxy", p}}, http_target},
           {"a value without scheme is an http proxy", "", {{"https_proxy", "127.0.0.1:" + std::to_string(proxy_->port())}}, http_target},
           {"mode none: the environment", "[system/proxy]\nmode='none'\n[system/proxy/http]\nhost='127.0.0.1'\nport=" + std::to_string(dead) + "\n", {{"ALL_PROXY", p}}, http_target},
       }) {
    int before = proxied();
    Run r = probe(c.keyfile, c.env, {json{{"url", c.url}, {"useSystemProxy", true}, {"logRequest", true}}});
    ASSERT_EQ(r.answers.size(), 1u) << c.name;
    ASSERT_TRUE(r.answers[0]["ok"].get<bool>()) << c.name << ": " << r.answers[0]["text"];
    // The request and then the address lookup, which leaves the way the request did.
    EXPECT_EQ(proxied(), before + 2) << c.name;
    ASSERT_EQ(r.log.size(), 1u) << c.name;
    EXPECT_EQ(r.log[0]["useProxy"], true) << c.name;
    EXPECT_EQ(r.log[0]["clientIp"], "203.0.113.7") << c.name;
  }
}

// The origin speaks TLS here, so the client has to tunnel through the plain HTTP proxy.
TEST_F(SystemProxy, HttpsTargetThroughTheProxy) {
  NodeServer tls("http_test_server.mjs", {"--tls", server_cert(), server_key()});
  int before = proxied();
  Run r = probe(manual("http", "127.0.0.1", proxy_->port()), {},
                {json{{"url", "https://api.kobu.test:" + std::to_string(tls.port()) + "/echo"}, {"useSystemProxy", true}}});
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_TRUE(r.answers[0]["ok"].get<bool>()) << r.answers[0]["text"];
  // One request only: the send does not ask for logging, so no address lookup follows as it does
  // in the cases that expect two.
  EXPECT_EQ(proxied(), before + 1);
}

// Some proxy statuses mean that the proxy did not serve, and the send is repeated directly; others
// count as the target's answer. With 502 the direct attempt gives 200, useProxy false and an
// address; with 404 the record keeps 404, useProxy stays true and the address is null.
TEST_F(SystemProxy, FallbackToDirect) {
  struct Case { std::string proxy_status; bool answered_by_direct; int status; };
  for (const Case& c : std::vector<Case>{{"407", true, 200}, {"502", true, 200}, {"504", true, 200}, {"503", true, 200},
                                         {"408", true, 200}, {"500", false, 500}, {"404", false, 404}}) {
    // The status is fixed when the server starts, so each row needs its own proxy; it goes away at
    // the end of the iteration.
    NodeServer refusing("test_proxy.mjs", {"--status", c.proxy_status});
    Run r = probe(manual("http", "127.0.0.1", refusing.port()), {}, {target_send()});
    ASSERT_EQ(r.answers.size(), 1u);
    ASSERT_TRUE(r.answers[0]["ok"].get<bool>()) << r.answers[0]["text"];
    // The text of a good answer is itself JSON, so it is parsed a second time to reach the record.
    json record = json::parse(r.answers[0]["text"].get<std::string>());
    EXPECT_EQ(record["status"], c.status) << c.proxy_status;
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0]["useProxy"], !c.answered_by_direct) << c.proxy_status;
    // A lookup through the refusing proxy finds no address; a direct one does.
    EXPECT_EQ(r.log[0]["clientIp"].is_null(), !c.answered_by_direct) << c.proxy_status;
  }
}

TEST_F(SystemProxy, NetworkErrorFallsBackAndDirectFailureIsTheAnswer) {
  int dead = free_port();
  // The proxy cannot be reached: the direct attempt answers.
  Run r = probe(manual("http", "127.0.0.1", dead), {}, {target_send()});
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_TRUE(r.answers[0]["ok"].get<bool>()) << r.answers[0]["text"];
  // at() throws on an empty log, which fails the test, so no size check is needed before it.
  EXPECT_EQ(r.log.at(0)["useProxy"], false);

  // Proxy answers 502, direct fails: the direct failure is the answer, the 502 never shows.
  NodeServer refusing("test_proxy.mjs", {"--status", "502"});
  // The dead port now plays the target, so the direct attempt finds nobody listening.
  std::string closed = "http://api.kobu.test:" + std::to_string(dead) + "/x";
  r = probe(manual("http", "127.0.0.1", refusing.port()), {},
            {json{{"url", closed}, {"useSystemProxy", true}, {"logRequest", true}}});
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_FALSE(r.answers[0]["ok"].get<bool>());
  // The message names the target's address and not the proxy's.
  EXPECT_EQ(r.answers[0]["text"], "NetworkError: error sending request for url (" + closed + ")");
  ASSERT_EQ(r.log.size(), 1u);
  // Status 0 goes with a send that got no usable response; the 502 shows up neither here nor in
  // the error text.
  EXPECT_EQ(r.log[0]["status"], 0);
  EXPECT_EQ(r.log[0]["useProxy"], false);
  EXPECT_EQ(r.log[0]["error"], r.answers[0]["text"]);
}

TEST_F(SystemProxy, OnlyRefusedValuesMeanNoProxy) {
  int dead = free_port();
  int before = proxied();
  // Values the client refuses as proxy URLs: none serves, so the system-proxy attempt
  // itself goes straight to the target (no failure, no fallback).
  Run r = probe("", {{"http_proxy", "ftp://127.0.0.1:" + std::to_string(proxy_->port())},
                     {"ALL_PROXY", "socks4://127.0.0.1:" + std::to_string(dead)}},
                {target_send()});
  ASSERT_EQ(r.answers.size(), 1u);
  ASSERT_TRUE(r.answers[0]["ok"].get<bool>()) << r.answers[0]["text"];
  EXPECT_EQ(proxied(), before);
  ASSERT_EQ(r.log.size(), 1u);
  // useProxy tells which route was attempted, not whether a proxy carried the request: it is true
  // although the proxy's counter did not move.
  EXPECT_EQ(r.log[0]["useProxy"], true);
}

// All three sends run in one process where every proxy setting names the dead port, and each goes
// direct for a different reason: the route is switched off, the target is private, or the proxy
// attempt failed.
TEST_F(SystemProxy, DirectRouteIgnoresTheEnvironment) {
  int dead = free_port();
  Run r = probe(manual("http", "127.0.0.1", dead), {{"http_proxy", proxy_at(dead)}, {"ALL_PROXY", proxy_at(dead)}},
                {json{{"url", origin_->url("api.kobu.test") + "/echo"}, {"useSystemProxy", false}, {"logRequest", true}},
                 // Private targets go direct whatever the settings say.
                 json{{"url", origin_->url("localhost") + "/echo"}, {"useSystemProxy", true},
                      {"customProxyUrl", proxy_at(dead)}, {"logRequest", true}},
                 // A custom proxy URL of spaces only is absent: the system proxy is tried, then direct.
                 json{{"url", origin_->url("api.kobu.test") + "/echo"}, {"useSystemProxy", true},
                      {"customProxyUrl", "   "}, {"logRequest", true}}});
  ASSERT_EQ(r.answers.size(), 3u);
  for (const auto& a : r.answers) EXPECT_TRUE(a["ok"].get<bool>()) << a["text"];
  ASSERT_EQ(r.log.size(), 3u);
  for (const auto& e : r.log) EXPECT_EQ(e["useProxy"], false);
}

}  // namespace
}  // namespace kobu::testing
