// The self-updater's operations as the page calls them: answers, the event messages of
// its channel, and refusals, against a loopback feed signed at test time.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "loopback_http.h"
#include "shell/plugins/plugins.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace kobu;
using kobu::test_support::read_file;

namespace {

// Turns the asynchronous reply to an operation into a value the test can wait for: true with the
// JSON, or false with the message.
class Answer : public base::Responder {
 public:
  void resolve(std::string json) override { set(true, std::move(json)); }
  void reject(std::string message) override { set(false, std::move(message)); }
  std::pair<bool, std::string> wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate also covers a reply that came before wait() was called, when the notification
    // is already past. After 20 seconds without one, the failure is recorded and the initial pair,
    // false and an empty text, is returned.
    EXPECT_TRUE(cv_.wait_for(lock, std::chrono::seconds(20), [&] { return done_; }));
    return {ok_, text_};
  }

 private:
  void set(bool ok, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    ok_ = ok;
    text_ = std::move(text);
    done_ = true;
    cv_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false, ok_ = false;
  std::string text_;
};

// Keeps what an operation sends over its channel, parsed and in order of arrival. The test reads
// the list without the lock once the operation has answered, so the messages have to be sent
// before the answer.
class Messages : public base::ChannelSink {
 public:
  void send(std::string json) override {
    std::lock_guard<std::mutex> lock(mutex_);
    list.push_back(nlohmann::json::parse(json));
  }
  std::mutex mutex_;
  std::vector<nlohmann::json> list;
};

// The smallest App that can be instantiated: it has no window and no data folder, and its actions
// do nothing.
struct NoApp : shell::App {
  shell::Window* window(const std::string&) override { return nullptr; }
  std::optional<fs::path> app_data_dir() const override { return std::nullopt; }
  std::optional<std::string> set_app_menu(const shell::Menu&) override { return std::nullopt; }
  void exit(int) override {}
  void restart() override {}
  void emit(const std::string&, const std::string&) override {}
};

// Gives the plugin's init the App above and drops the page scripts and window callbacks it
// registers.
struct Context : shell::PluginContext {
  NoApp no_app;
  shell::App& app() override { return no_app; }
  void add_page_script(shell::PageScript) override {}
  void on_window_created(std::function<void(shell::Window&)>) override {}
};

// Runs one operation as the page would from the window "main" and blocks until it is answered.
std::pair<bool, std::string> call(const std::string& op, const std::string& args,
                                  std::shared_ptr<Messages> channel = nullptr) {
  auto answer = std::make_shared<Answer>();
  shell::OperationCall c;
  c.name = op;
  c.args_json = args;
  c.window_label = "main";
  c.responder = answer;
  // Only reference 7 leads to the caller's channel. Other references, and 7 itself when no channel
  // was passed, give null, which is how the unknown-channel refusal is provoked.
  c.open_channel = [channel](const std::string& ref) -> std::shared_ptr<base::ChannelSink> {
    return ref == "__CHANNEL__:7" ? channel : nullptr;
  };
  shell::run_operation(c, true);
  return answer->wait();
}

// The steps build on each other: a check leaves a pending update, a download needs one, and an
// install needs a downloaded package. Reordering the calls changes the expected answers.
TEST(UpdaterOperations, CheckDownloadAndRefusals) {
  const fs::path dir = test_support::make_temp_dir("kobu-updater-op-");
  ASSERT_FALSE(dir.empty());
  const std::string d = dir.string();
  // With -W the key has no password, so minisign does not stop to ask for one.
  ASSERT_EQ(std::system(("minisign -G -W -p " + d + "/k.pub -s " + d + "/k.key >/dev/null 2>&1").c_str()), 0);
  const std::string package(50000, 'p');
  std::ofstream(dir / "pkg", std::ios::binary) << package;
  // The trusted comment has to name the version in the manifest, 1.0.8, as the download compares
  // the two.
  ASSERT_EQ(std::system(("minisign -S -s " + d + "/k.key -m " + d + "/pkg -t version:1.0.8 >/dev/null 2>&1").c_str()), 0);
  const std::string signature = read_file(dir / "pkg.minisig");
  const std::string pubkey_text = read_file(dir / "k.pub");

  LoopbackHttp server;
  server.set("/pkg", {200, package});
  server.set("/tampered", {200, package + "x"});
  // Builds a feed that points at the given path but carries the signature of the untouched
  // package, so "/tampered" cannot verify. Both architectures are listed so that the test runs on
  // either.
  auto manifest = [&](const std::string& path) {
    return nlohmann::json{{"version", "1.0.8"},
                          {"notes", "Fixes"},
                          {"pub_date", "2026-12-01T10:00:00Z"},
                          {"platforms",
                           {{"linux-x86_64", {{"url", server.url(path)}, {"signature", signature}}},
                            {"linux-aarch64", {{"url", server.url(path)}, {"signature", signature}}}}}}
        .dump();
  };
  server.set("/latest.json", {200, manifest("/pkg")});

  config::AppConfig app;
  app.version = "1.0.7";
  app.updater.endpoints = {server.url("/latest.json")};
  app.updater.pubkey = pubkey_text;  // the key text itself is accepted as well as its base64
  shell::set_permission_authority(plugins::permission_authority());
  Context context;
  plugins::updater_plugin(app).init(context);

  EXPECT_EQ(call("updater.install", "{}"),
            std::make_pair(false, std::string("No downloaded update to install: download it first")));
  // A working channel is passed, so the refusal can only come from the missing check.
  EXPECT_EQ(call("updater.download", R"({"onEvent":"__CHANNEL__:7"})", std::make_shared<Messages>()).second,
            "No pending update: check for an update first");

  auto [checked, found] = call("updater.check", "{}");
  ASSERT_TRUE(checked) << found;
  auto update = nlohmann::json::parse(found);
  EXPECT_EQ(update["version"], "1.0.8");
  EXPECT_EQ(update["currentVersion"], "1.0.7");
  EXPECT_EQ(update["body"], "Fixes");
  EXPECT_EQ(update["date"], "2026-12-01T10:00:00Z");
  EXPECT_EQ(update["rawJson"]["version"], "1.0.8");

  // This refusal leaves the pending update in place: the next download succeeds without another
  // check.
  EXPECT_EQ(call("updater.download", R"({"onEvent":"__CHANNEL__:9"})").second,
            "invalid args `onEvent` for command `updater.download`: unknown channel");

  auto events = std::make_shared<Messages>();
  auto [downloaded, text] = call("updater.download", R"({"onEvent":"__CHANNEL__:7"})", events);
  ASSERT_TRUE(downloaded) << text;
  // At least one Started, one Progress and one Finished; how many Progress messages lie between
  // depends on how the data arrives.
  ASSERT_GE(events->list.size(), 3u);
  EXPECT_EQ(events->list.front(),
            (nlohmann::json{{"event", "Started"}, {"data", {{"contentLength", package.size()}}}}));
  EXPECT_EQ(events->list.back(), (nlohmann::json{{"event", "Finished"}}));
  std::size_t total = 0;
  // Starts at 1 and stops before the last entry to skip Started and Finished. The chunk lengths
  // are sizes of single pieces, not running totals, so they must add up to 50000.
  for (size_t i = 1; i + 1 < events->list.size(); ++i) {
    EXPECT_EQ(events->list[i]["event"], "Progress");
    total += events->list[i]["data"]["chunkLength"].get<std::size_t>();
  }
  EXPECT_EQ(total, package.size());

  // A feed whose package does not match its signature: refused, nothing kept to install.
  server.set("/latest.json", {200, manifest("/tampered")});
  ASSERT_TRUE(call("updater.check", "{}").first);
  // No onEvent is given here: a download works without a channel, so the refusal is about the
  // signature.
  auto refused = call("updater.download", "{}");
  EXPECT_FALSE(refused.first);
  EXPECT_NE(refused.second.find("signature"), std::string::npos) << refused.second;
  // The good package downloaded earlier was never installed. Install failing now shows that it is
  // no longer on offer after the new check and the failed download.
  EXPECT_FALSE(call("updater.install", "{}").first);

  // A refusal quotes the package's address without its user name and password.
  std::string with_password = manifest("/pkg");
  for (std::size_t at = with_password.find("http://"); at != std::string::npos; at = with_password.find("http://", at + 1)) {
    with_password.replace(at, 7, "http://alice:S3cretPW@");
  }
  server.set("/latest.json", {200, with_password});
  ASSERT_TRUE(call("updater.check", "{}").first);
  // The same package was accepted above from the plain loopback address; with a user name and
  // password in it, the address is refused. The expected text holds the address without them.
  EXPECT_EQ(call("updater.download", "{}"),
            std::make_pair(false, "Refusing the update package at " + server.url("/pkg") +
                                      ": only https addresses are allowed"));

  server.set("/latest.json", {404, "gone"});
  auto missing = call("updater.check", "{}");
  EXPECT_FALSE(missing.first);
  EXPECT_NE(missing.second.find("404"), std::string::npos) << missing.second;
  fs::remove_all(dir);
}

}  // namespace
