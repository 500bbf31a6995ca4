/*
 * Feeds command names and JSON argument texts to dispatch_command() and compares the answers word
 * for word. The fixture fills the command context with hooks that record what reached them, and
 * its spawn hook only queues, so a test decides when a task runs. The helper call() does the usual
 * round: dispatch, run the queued tasks, check that there was one answer. Log and store files are
 * new for each test, while the log user belongs to the process and outlasts a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/dispatcher.h"
#include "src/request_log/log_user.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace kobu;
using namespace kobu::host;
using namespace kobu::base;

namespace {

// The test and the responder share this record, so the answer stays readable whoever lets go of
// the responder first. A count is kept instead of a flag so that a second answer is noticed.
struct Answer {
  int count = 0;
  bool ok = false;
  std::string text;
};

class RecordingResponder final : public Responder {
 public:
  explicit RecordingResponder(std::shared_ptr<Answer> a) : answer_(std::move(a)) {}
  void resolve(std::string v) override { record(true, std::move(v)); }
  void reject(std::string m) override { record(false, std::move(m)); }

 private:
  // Both outcomes end here, and a later answer overwrites the text of an earlier one while the
  // count goes up.
  void record(bool ok, std::string text) {
    ++answer_->count;
    answer_->ok = ok;
    answer_->text = std::move(text);
  }
  std::shared_ptr<Answer> answer_;
};

// Stands for an open channel whose messages do not matter; the tests only look at whether the
// download was given one.
class NullSink final : public ChannelSink {
 public:
  void send(std::string) override {}
};

// The context points at the paths and the lock held here, so a queued task must run while the
// fixture is alive. Each test gets its own fixture object, which means that events, sends and
// tasks start empty.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::make_temp_dir("kobu-dispatch-");
    ASSERT_FALSE(dir.empty());
    log = dir / "request_logs.jsonl";
    store = dir / "response_display.json";
    ctx.log_path = &log;
    ctx.store_path = &store;
    ctx.store_lock = &lock;
    // The registration returned is a default one, since most tests only need the order of the
    // events. CancelBeforeTheTaskRunsReachesTheSend puts the engine's own function here.
    ctx.register_send = [this](const std::string& id) {
      events.push_back("register " + id);
      return http_engine::ArrivalRegistration();
    };
    // The fixed result lets a test see that the outcome of the engine becomes the answer
    // unchanged.
    ctx.send = [this](const http_engine::SendHttpRequestArgs& a, http_engine::ArrivalRegistration) {
      events.push_back("send " + a.request_id);
      sent.push_back(a);
      return CommandOutcome::json("{\"status\":200}");
    };
    ctx.cancel = [this](const std::string& id) {
      events.push_back("cancel " + id);
      return CommandOutcome::null();
    };
    ctx.download = [this](const updates::DownloadReleaseArgs& a) {
      // The suffix shows that the channel reference was resolved and a progress callback was
      // passed on.
      events.push_back("download " + a.url + " " + a.dest_path + (a.on_progress ? " with channel" : ""));
      return CommandOutcome::json("42");
    };
    // The task is kept and not run at once, so that call() can see whether an answer came too
    // early.
    ctx.spawn = [this](std::function<void()> task) {
      events.push_back("spawn");
      tasks.push_back(std::move(task));
    };
  }
  void TearDown() override { fs::remove_all(dir); }

  // Dispatches one call; runs the tasks it started. nullopt when not handled.
  std::optional<Answer> call(const std::string& name, std::optional<std::string> args) {
    // The record is made before the call and handed to the responder, which is the only way an
    // answer gets back to the test.
    auto answer = std::make_shared<Answer>();
    CommandCall c;
    c.name = name;
    c.args_json = std::move(args);
    c.responder = std::make_shared<RecordingResponder>(answer);
    // Reference 7 is the one channel that can be opened. Another number, as in "__CHANNEL__:8",
    // yields null and leads to the error for an invalid channel reference.
    c.open_channel = [](const std::string& ref) -> std::shared_ptr<ChannelSink> {
      return ref == "__CHANNEL__:7" ? std::make_shared<NullSink>() : nullptr;
    };
    if (!dispatch_command(c, ctx)) {
      // A call that is not handled must leave the responder untouched.
      EXPECT_EQ(answer->count, 0);
      return std::nullopt;
    }
    // Taken before the tasks run, to tell an answer given during dispatch from one given by a
    // task.
    const int before_tasks = answer->count;
    const bool had_tasks = !tasks.empty();
    for (auto& t : tasks) t();
    tasks.clear();
    // A task command is answered from its task only, and exactly once.
    if (had_tasks) {
      EXPECT_EQ(before_tasks, 0) << name;
    }
    // Holds for both kinds of command: those answered during dispatch and those answered from a
    // task.
    EXPECT_EQ(answer->count, 1) << name;
    return *answer;
  }

  fs::path dir, log, store;
  response_display::StoreLock lock;
  CommandContext ctx;
  std::vector<std::string> events;
  std::vector<std::function<void()>> tasks;
  std::vector<http_engine::SendHttpRequestArgs> sent;
};

// The extra text goes in after the standard keys, so naming a key again makes a duplicate, and the
// tests rely on the last one winning. With ,"url":5 the object holds the good url first and 5
// later, and the error is about the 5.
std::string send_args(const std::string& extra_or_replacement = "") {
  return R"({"requestId":"r1","method":"get","url":"http://127.0.0.1:9/","headers":{"A":"1"},)"
         R"("useSystemProxy":false,"logRequest":false)" + extra_or_replacement + "}";
}

// A complete, valid response; cases that need a bad one change a single field of it, so the error
// can only concern that field.
constexpr const char* kResponse =
    R"({"status":200,"statusText":"OK","ok":true,"timeMs":1,"sizeBytes":0,"headers":{},"body":"","contentType":"t"})";

}  // namespace

// One table for the arguments of the commands, good and bad. Its rows run in order against the
// same fixture, and the list of events at the end depends on that order, so a new row for a send,
// a download or an accepted cancel also needs its events added there.
TEST_F(DispatcherTest, CallsAndTheirAnswers) {
  struct Case {
    std::string name;
    std::optional<std::string> args;  // nullopt: a raw byte body
    bool ok;
    std::string text;
  };
  // Only `cancelled` is required in an entry; the other fields may be left out.
  const std::string entry_ok = R"({"cancelled":true})";
  const std::string bad_response = std::string(kResponse);
  // Swaps the first occurrence of `from`, which has to be present, as replace() throws when find()
  // came back empty-handed. Turning the status into 70000 exceeds the 65535 that a u16 can hold.
  auto response_with = [&](const std::string& from, const std::string& to) {
    std::string r = bad_response;
    r.replace(r.find(from), from.size(), to);
    return R"({"key":"k","entry":{"response":)" + r + R"(,"cancelled":false}})";
  };
  // A null is refused for a required key such as requestId, but means "not given" for an optional
  // one such as limit. Names are matched in camel case only, so request_id counts as missing, and
  // unknown keys are ignored. A raw byte body is fine for the commands here that take no
  // arguments; the others answer with an error for the first key they look for.
  const std::vector<Case> cases = {
      {"cancel_http_request", "{}", false,
       "invalid args `requestId` for command `cancel_http_request`: command cancel_http_request missing required key requestId"},
      {"cancel_http_request", R"({"request_id":"r"})", false,
       "invalid args `requestId` for command `cancel_http_request`: command cancel_http_request missing required key requestId"},
      {"cancel_http_request", R"({"requestId":null})", false,
       "invalid args `requestId` for command `cancel_http_request`: invalid type: null, expected a string"},
      {"cancel_http_request", R"({"requestId":"r"})", true, "null"},
      {"get_request_logs", "{}", true, "[]"},
      {"get_request_logs", R"({"limit":null})", true, "[]"},
      {"get_request_logs", R"({"limit":-1})", false,
       "invalid args `limit` for command `get_request_logs`: invalid value: integer `-1`, expected u64"},
      {"get_request_logs", R"({"limit":"10"})", false,
       "invalid args `limit` for command `get_request_logs`: invalid type: string \"10\", expected u64"},
      {"get_request_logs", R"({"limit":2.5})", false,
       "invalid args `limit` for command `get_request_logs`: invalid type: floating point `2.5`, expected u64"},
      {"get_request_logs", std::nullopt, false,
       "invalid args `limit` for command `get_request_logs`: command get_request_logs expected a value for key limit but the IPC call used a bytes payload"},
      {"clear_request_logs_cmd", std::nullopt, true, "null"},
      {"set_request_log_user_cmd", "{}", true, "null"},
      {"set_request_log_user_cmd", R"({"userId":5})", false,
       "invalid args `userId` for command `set_request_log_user_cmd`: invalid type: integer `5`, expected a string"},
      {"set_request_log_user_cmd", R"({"userId":"u","userLabel":false})", false,
       "invalid args `userLabel` for command `set_request_log_user_cmd`: invalid type: boolean `false`, expected a string"},
      {"load_response_display_store_cmd", std::nullopt, true, R"({"order":[],"entries":{}})"},
      {"get_response_display_cmd", R"({"key":"k"})", true, "null"},
      {"get_response_display_cmd", std::nullopt, false,
       "invalid args `key` for command `get_response_display_cmd`: command get_response_display_cmd expected a value for key key but the IPC call used a bytes payload"},
      {"touch_response_display_cmd", R"({"key":"k","extra":[1]})", true, "null"},
      {"clear_response_display_cmd", R"({"key":5})", false,
       "invalid args `key` for command `clear_response_display_cmd`: invalid type: integer `5`, expected a string"},
      {"set_response_display_cmd", R"({"entry":5})", false,
       "invalid args `key` for command `set_response_display_cmd`: command set_response_display_cmd missing required key key"},
      {"set_response_display_cmd", R"({"key":"k"})", false,
       "invalid args `entry` for command `set_response_display_cmd`: command set_response_display_cmd missing required key entry"},
      {"set_response_display_cmd", R"({"key":"k","entry":{"response":null}})", false,
       "invalid args `entry` for command `set_response_display_cmd`: missing field `cancelled`"},
      {"set_response_display_cmd", R"({"key":"k","entry":[]})", false,
       "invalid args `entry` for command `set_response_display_cmd`: invalid type: sequence, expected struct ResponseDisplayEntry"},
      {"set_response_display_cmd", response_with("\"status\":200", "\"status\":70000"), false,
       "invalid args `entry` for command `set_response_display_cmd`: invalid value: integer `70000`, expected u16"},
      {"set_response_display_cmd", response_with("\"sizeBytes\":0", "\"sizeBytes\":1.5"), false,
       "invalid args `entry` for command `set_response_display_cmd`: invalid type: floating point `1.5`, expected u64"},
      {"set_response_display_cmd", response_with(",\"contentType\":\"t\"", ""), false,
       "invalid args `entry` for command `set_response_display_cmd`: missing field `contentType`"},
      {"set_response_display_cmd", R"({"key":"k","entry":)" + entry_ok + "}", true, "null"},
      {"send_http_request", send_args(R"(,"headers":{"a":5})"), false,
       "invalid args `headers` for command `send_http_request`: invalid type: integer `5`, expected a string"},
      {"send_http_request", R"({"requestId":"r","method":"GET","url":"u","headers":{},"useSystemProxy":true})", false,
       "invalid args `logRequest` for command `send_http_request`: command send_http_request missing required key logRequest"},
      {"send_http_request", send_args(R"(,"url":5)"), false,
       "invalid args `url` for command `send_http_request`: invalid type: integer `5`, expected a string"},
      {"send_http_request", send_args(R"(,"customProxyUsername":true)"), false,
       "invalid args `customProxyUsername` for command `send_http_request`: invalid type: boolean `true`, expected a string"},
      {"send_http_request", R"({"method":"GET","url":"u","headers":{},"useSystemProxy":true,"logRequest":true})", false,
       "invalid args `requestId` for command `send_http_request`: command send_http_request missing required key requestId"},
      {"send_http_request", send_args(R"(,"useSystemProxy":1)"), false,
       "invalid args `useSystemProxy` for command `send_http_request`: invalid type: integer `1`, expected a boolean"},
      {"send_http_request", send_args(R"(,"multipartParts":["x"])"), false,
       "invalid args `multipartParts` for command `send_http_request`: invalid type: string \"x\", expected struct MultipartPartPayload"},
      {"send_http_request", send_args(R"(,"multipartParts":[{"Kind":"text","fieldName":"a"}])"), false,
       "invalid args `multipartParts` for command `send_http_request`: missing field `kind`"},
      {"send_http_request", send_args(R"(,"multipartParts":[{"kind":5,"fieldName":"a"}])"), false,
       "invalid args `multipartParts` for command `send_http_request`: invalid type: integer `5`, expected a string"},
      {"send_http_request", send_args(R"(,"multipartParts":{})"), false,
       "invalid args `multipartParts` for command `send_http_request`: invalid type: map, expected a sequence"},
      {"send_http_request", std::nullopt, false,
       "invalid args `requestId` for command `send_http_request`: command send_http_request expected a value for key requestId but the IPC call used a bytes payload"},
      {"send_http_request", send_args(), true, "{\"status\":200}"},
      {"download_release", R"({"url":"u","destPath":"d"})", false,
       "invalid args `onProgress` for command `download_release`: command download_release missing required key onProgress"},
      {"download_release", R"({"url":"u","destPath":"d","onProgress":5})", false,
       "invalid args `onProgress` for command `download_release`: invalid type: integer `5`, expected a channel reference"},
      {"download_release", R"({"url":"u","destPath":"d","onProgress":"__CHANNEL__:8"})", false,
       "invalid args `onProgress` for command `download_release`: invalid value: string \"__CHANNEL__:8\", expected a channel reference"},
      {"download_release", R"({"destPath":"d","onProgress":"__CHANNEL__:7"})", false,
       "invalid args `url` for command `download_release`: command download_release missing required key url"},
      {"download_release", R"({"url":"u","destPath":"d","onProgress":"__CHANNEL__:7"})", true, "42"},
      // Keys are decoded in their order and the first failure is the one answered.
      {"send_http_request", R"({"headers":[],"method":1,"requestId":2})", false,
       "invalid args `requestId` for command `send_http_request`: invalid type: integer `2`, expected a string"},
      {"send_http_request", send_args(R"(,"logRequest":"yes","useSystemProxy":null,"body":7)"), false,
       "invalid args `body` for command `send_http_request`: invalid type: integer `7`, expected a string"},
      {"download_release", R"({"url":"u","destPath":5})", false,
       "invalid args `destPath` for command `download_release`: invalid type: integer `5`, expected a string"},
  };
  // Refused sends and downloads are spawned too, because their argument errors are answered from
  // the task. That is why eleven bare "spawn" events stand before "register r1": one for each bad
  // send above the good one. Cancel, log and store commands are answered during dispatch and leave
  // no spawn.
  for (const Case& c : cases) {
    const auto got = call(c.name, c.args);
    // An unknown name would give no answer at all, and the lines below read it.
    ASSERT_TRUE(got.has_value()) << c.name;
    EXPECT_EQ(got->ok, c.ok) << c.name << " " << c.args.value_or("<bytes>");
    EXPECT_EQ(got->text, c.text) << c.name << " " << c.args.value_or("<bytes>");
  }
  // Only the well-formed calls reached the engine, a send registered before its task ran.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "cancel r", "spawn", "spawn", "spawn", "spawn", "spawn", "spawn", "spawn", "spawn",
                        "spawn", "spawn", "spawn", "register r1", "spawn", "send r1", "spawn", "spawn", "spawn", "spawn", "spawn",
                        "download u d with channel", "spawn", "spawn", "spawn"}));
}

// Names that differ from a command by case, a suffix, a missing letter or a trailing space are not
// handled, and neither is the empty name.
TEST_F(DispatcherTest, NamesMatchOnlyWhole) {
  for (const std::string name : {"Get_request_logs", "GET_REQUEST_LOGS", "get_request_logs_cmd", "get_request_log",
                                 "send_http_request ", "cancel_http_request_cmd", "load_response_display_store",
                                 "", "window.destroy"}) {
    EXPECT_FALSE(call(name, "{}").has_value()) << name;
  }
  // The list also records spawns, so this shows that not even a task was started for them.
  EXPECT_TRUE(events.empty());
}

// Follows optional and repeated keys through the decoder by looking at the arguments the send hook
// received.
TEST_F(DispatcherTest, SendArgumentsDecoded) {
  // The keys added here cover the three states of an optional text: body is null and becomes
  // absent, the password is empty but present, and the user name is not mentioned. The unknown key
  // size in the second part is passed over.
  const auto got = call("send_http_request",
                        send_args(R"(,"body":null,"customProxyUrl":" socks5://p ","customProxyPassword":"",)"
                                  R"("logRequest":true,"multipartParts":[{"kind":"text","fieldName":"a"},)"
                                  R"({"kind":"file","fieldName":"f","filePath":"/x","fileName":null,"size":3}])"));
  ASSERT_TRUE(got && got->ok);
  ASSERT_EQ(sent.size(), 1u);
  const auto& a = sent[0];
  // The method and the proxy address below arrive exactly as written; lower case and surrounding
  // spaces are left for the engine to deal with.
  EXPECT_EQ(a.method, "get");
  EXPECT_EQ(a.headers, (std::map<std::string, std::string>{{"A", "1"}}));
  EXPECT_FALSE(a.body.has_value());
  EXPECT_EQ(a.custom_proxy_url, std::optional<std::string>(" socks5://p "));
  EXPECT_EQ(a.custom_proxy_password, std::optional<std::string>(""));
  EXPECT_FALSE(a.custom_proxy_username.has_value());
  // The standard arguments say false and the added text says true, so the later duplicate has won.
  EXPECT_TRUE(a.log_request);
  ASSERT_TRUE(a.multipart_parts.has_value());
  ASSERT_EQ(a.multipart_parts->size(), 2u);
  EXPECT_EQ((*a.multipart_parts)[0].kind, "text");
  // A part may lack its value and is still accepted by the decoder.
  EXPECT_FALSE((*a.multipart_parts)[0].value.has_value());
  EXPECT_EQ((*a.multipart_parts)[1].file_path, std::optional<std::string>("/x"));
  EXPECT_FALSE((*a.multipart_parts)[1].file_name.has_value());
  // An empty list is a present, empty list.
  ASSERT_TRUE(call("send_http_request", send_args(R"(,"multipartParts":[])")));
  // Checks both that the list is present and that it is empty, since an absent list would be a
  // different request. Index 1 works because `sent` keeps growing over the calls of one test.
  EXPECT_TRUE(sent[1].multipart_parts && sent[1].multipart_parts->empty());
  // Texts reach the send whole.
  ASSERT_TRUE(call("send_http_request", send_args(R"(,"body":"a \"b\" \u00e9","customProxyUsername":"u")")));
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].body, std::optional<std::string>("a \"b\" \xC3\xA9"));
  EXPECT_EQ(sent[2].custom_proxy_username, std::optional<std::string>("u"));
  EXPECT_EQ(sent[2].url, "http://127.0.0.1:9/");
  EXPECT_EQ(sent[2].request_id, "r1");
}

// A cancel can arrive while the send is still waiting in the queue. The send is registered during
// dispatch, before its task is spawned, so the cancel finds the id and sets the flag, and the task
// later receives the registration with the flag already set.
TEST_F(DispatcherTest, CancelBeforeTheTaskRunsReachesTheSend) {
  // The engine's own functions replace the recording hooks, because the link between an id and its
  // flag lives in the engine.
  ctx.register_send = [](const std::string& id) { return http_engine::register_send_on_arrival(id); };
  ctx.cancel = [](const std::string& id) { return http_engine::cancel_http_request(id); };
  bool flag_seen = false;
  // The hook captures a local by reference, which works as the task is run inside this test.
  ctx.send = [&](const http_engine::SendHttpRequestArgs&, http_engine::ArrivalRegistration reg) {
    // A default registration has no flag, so the pointer is tested before it is loaded.
    flag_seen = reg.flag() && reg.flag()->load();
    return CommandOutcome::error("RequestCancelled");
  };
  auto answer = std::make_shared<Answer>();
  CommandCall send;
  send.name = "send_http_request";
  send.args_json = send_args(R"(,"requestId":"early-cancel")");
  send.responder = std::make_shared<RecordingResponder>(answer);
  // Dispatched by hand, because call() would run the task at once and leave no room for the
  // cancel.
  ASSERT_TRUE(dispatch_command(send, ctx));
  ASSERT_EQ(tasks.size(), 1u);
  auto cancel_answer = std::make_shared<Answer>();
  CommandCall cancel;
  cancel.name = "cancel_http_request";
  cancel.args_json = R"({"requestId":"early-cancel"})";
  cancel.responder = std::make_shared<RecordingResponder>(cancel_answer);
  ASSERT_TRUE(dispatch_command(cancel, ctx));
  EXPECT_EQ(cancel_answer->text, "null");
  // The cancel got its own answer, while the send stays open until its task runs.
  ASSERT_EQ(answer->count, 0);
  tasks[0]();
  EXPECT_TRUE(flag_seen);
  // The error text of the outcome reaches the responder as it is, with no prefix.
  EXPECT_EQ(answer->text, "RequestCancelled");
}

// Writes an entry through one command and reads it back through others, so the commands have to
// agree on the file and its format.
TEST_F(DispatcherTest, StoreCommandsThroughTheDispatcher) {
  ASSERT_TRUE(call("set_response_display_cmd", R"({"key":"tab:1","entry":{"errorMessage":"x","cancelled":false}})")->ok);
  // The two fields that were not given come back as explicit nulls, so a reader finds all four
  // fields.
  EXPECT_EQ(call("get_response_display_cmd", R"({"key":"tab:1"})")->text,
            R"({"response":null,"errorMessage":"x","failedRequest":null,"cancelled":false})");
  // A refused entry leaves the stored one as it was.
  EXPECT_FALSE(call("set_response_display_cmd", R"({"key":"tab:1","entry":{"errorMessage":5,"cancelled":false}})")->ok);
  EXPECT_EQ(call("load_response_display_store_cmd", "{}")->text,
            R"({"order":["tab:1"],"entries":{"tab:1":{"response":null,"errorMessage":"x","failedRequest":null,"cancelled":false}}})");

  // With the path unset, a bad entry is still an argument error.
  ctx.store_path = nullptr;
  // The arguments are decoded before the path is looked at; the well-formed call below gets
  // further and meets the missing path.
  EXPECT_EQ(call("set_response_display_cmd", R"({"key":"k","entry":{}})")->text,
            "invalid args `entry` for command `set_response_display_cmd`: missing field `cancelled`");
  EXPECT_EQ(call("touch_response_display_cmd", R"({"key":"k"})")->text, "Response display store path not initialized");
}

TEST_F(DispatcherTest, UnreadableArgumentTextIsRefused) {
  const auto got = call("touch_response_display_cmd", R"({"key":"\ud800"})");
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->ok);
  // rfind() with position 0 tests for a prefix. The message names no key, unlike the errors for
  // single arguments, and what follows the colon is left open.
  EXPECT_EQ(got->text.rfind("invalid args for command `touch_response_display_cmd`: ", 0), 0u) << got->text;
  // The command stopped before touching the store, so the file was not even created.
  EXPECT_FALSE(fs::exists(store));
}

// The log user is replaced whole by each call: a value not given becomes none, an
// empty text stays an empty text.
TEST_F(DispatcherTest, LogUserReplacedWhole) {
  using Opt = std::optional<std::string>;
  // The expected id and label use an empty optional for "none", which is distinct from an empty
  // text.
  struct Case {
    std::string args;
    Opt id, label;
  };
  const std::vector<Case> cases = {
      {R"({"userId":"m1","userLabel":"Ann"})", "m1", "Ann"},
      {R"({"userLabel":"only"})", std::nullopt, "only"},
      {R"({"userId":"m2"})", "m2", std::nullopt},
      {"{}", std::nullopt, std::nullopt},
      {R"({"userId":" m3 ","userLabel":""})", " m3 ", ""},
      {R"({"userId":null,"userLabel":null})", std::nullopt, std::nullopt},
  };
  // The rows build on each other: the second gives only a label after the first has set "m1", so
  // an id that was merely left alone would show up as "m1" instead of none.
  for (const Case& c : cases) {
    const auto got = call("set_request_log_user_cmd", c.args);
    ASSERT_TRUE(got && got->ok) << c.args;
    EXPECT_EQ(got->text, "null");
    // Read from the log module and not from the fixture, since the command stores the user there
    // for the whole process.
    const request_log::RequestLogUser user = request_log::current_log_user();
    EXPECT_EQ(user.user_id, c.id) << c.args;
    EXPECT_EQ(user.user_label, c.label) << c.args;
  }
  // A refused call changes nothing.
  ASSERT_TRUE(call("set_request_log_user_cmd", R"({"userId":"kept"})")->ok);
  // The id is valid and only the label is wrong, so this fails if the id were stored before all
  // arguments had been decoded: the user would then be "x" and not "kept".
  EXPECT_FALSE(call("set_request_log_user_cmd", R"({"userId":"x","userLabel":1})")->ok);
  EXPECT_EQ(request_log::current_log_user().user_id, Opt("kept"));
}
