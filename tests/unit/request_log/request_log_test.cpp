#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "base/data_paths.h"
#include "src/request_log/log_commands.h"
#include "src/request_log/log_entry.h"
#include "src/request_log/log_file.h"
#include "src/typed_json/compact_writer.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace kobu::request_log;
using kobu::CommandOutcome;
using namespace kobu::test_support;

namespace {

class RequestLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = make_temp_dir("kobu-log-");
    ASSERT_FALSE(dir.empty());
    path = dir / "request_logs.jsonl";
    set_request_log_user(std::nullopt, std::nullopt);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A readable line whose url names it.
  static std::string line(const std::string& url) {
    return R"({"timestampUtc":"2025-03-01T09:05:07+00:00","method":"GET","url":")" + url +
           R"(","status":200,"statusText":"OK","timeMs":1.5,"sizeBytes":2,"useProxy":false})";
  }
  std::vector<std::string> urls(std::uint64_t n) const {
    std::vector<std::string> out;
    for (const auto& e : read_request_logs(&path, n)) out.push_back(e.url);
    return out;
  }

  fs::path dir;
  fs::path path;
};

RequestLogEntry sample_entry() {
  return build_log_entry("post", "http://x/?q=é", 201, 12.5, "Created", 7, true, std::string("203.0.113.9"),
                         std::nullopt);
}

}  // namespace

TEST(RequestLogEntryTest, TimestampFraction) {
  using namespace std::chrono;
  const sys_seconds base = sys_days{year{2025} / 3 / 1} + hours{9} + minutes{5} + seconds{7};
  const std::vector<std::pair<nanoseconds, std::string>> cases = {
      {nanoseconds{0}, "2025-03-01T09:05:07+00:00"},
      {milliseconds{123}, "2025-03-01T09:05:07.123+00:00"},
      {milliseconds{100}, "2025-03-01T09:05:07.100+00:00"},
      {microseconds{123456}, "2025-03-01T09:05:07.123456+00:00"},
      {nanoseconds{1}, "2025-03-01T09:05:07.000000001+00:00"},
  };
  for (const auto& [extra, expected] : cases) {
    EXPECT_EQ(format_timestamp(time_point_cast<system_clock::duration>(base + extra)), expected);
  }
}

TEST(RequestLogEntryTest, MethodUpperCasedByUnicodeRules) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"get", "GET"}, {"Patch", "PATCH"}, {"stra\xC3\x9F" "e", "STRASSE"}, {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"}};
  for (const auto& [method, upper] : cases) {
    EXPECT_EQ(build_log_entry(method, "u", 0, 0, "", 0, false, std::nullopt, std::nullopt).method, upper);
  }
}

TEST_F(RequestLogTest, EntriesCarryTheUserOfTheirTime) {
  const RequestLogEntry before = sample_entry();
  set_request_log_user(std::string("m1"), std::string(""));
  const RequestLogEntry during = sample_entry();
  set_request_log_user(std::nullopt, std::string("Label"));
  const RequestLogEntry after = sample_entry();
  EXPECT_EQ(before.user_id, std::nullopt);
  EXPECT_EQ(during.user_id, std::optional<std::string>("m1"));
  EXPECT_EQ(during.user_label, std::optional<std::string>(""));
  EXPECT_EQ(after.user_id, std::nullopt);
  EXPECT_EQ(after.user_label, std::optional<std::string>("Label"));
}

TEST_F(RequestLogTest, AppendWritesOneCompactLinePerEntry) {
  const fs::path nested = dir / "a" / "b" / "request_logs.jsonl";
  RequestLogEntry e = sample_entry();
  e.timestamp_utc = "2025-03-01T09:05:07.123+00:00";
  append_request_log_at(nested, e);
  e.status = 0;
  e.error = "RequestCancelled";
  e.client_ip.reset();
  append_request_log_at(nested, e);
  EXPECT_EQ(read_file(nested),
            "{\"timestampUtc\":\"2025-03-01T09:05:07.123+00:00\",\"method\":\"POST\",\"url\":\"http://x/?q=é\","
            "\"status\":201,\"statusText\":\"Created\",\"timeMs\":12.5,\"sizeBytes\":7,\"clientIp\":\"203.0.113.9\","
            "\"userId\":null,\"userLabel\":null,\"useProxy\":true,\"error\":null}\n"
            "{\"timestampUtc\":\"2025-03-01T09:05:07.123+00:00\",\"method\":\"POST\",\"url\":\"http://x/?q=é\","
            "\"status\":0,\"statusText\":\"Created\",\"timeMs\":12.5,\"sizeBytes\":7,\"clientIp\":null,"
            "\"userId\":null,\"userLabel\":null,\"useProxy\":true,\"error\":\"RequestCancelled\"}\n");
  struct stat st {};
  ASSERT_EQ(::stat(nested.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir / "a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RequestLogTest, UnsetPathWritesAndReadsNothing) {
  ASSERT_EQ(kobu::base::log_path(), nullptr);
  append_request_log(sample_entry());
  EXPECT_TRUE(read_request_logs(nullptr, 10).empty());
  EXPECT_EQ(get_request_logs(nullptr, std::nullopt).text, "[]");
  EXPECT_EQ(clear_request_logs(nullptr).text, "null");
}

TEST_F(RequestLogTest, FileAboveFiveMebibytesStartsAgain) {
  // One entry with a fixed time stamp, so that its line is known to the byte.
  RequestLogEntry entry = sample_entry();
  entry.timestamp_utc = "2025-03-01T09:05:07.123+00:00";
  const std::string new_line = kobu::typed_json::write_compact(to_json(entry)) + "\n";
  for (const std::size_t size : {std::size_t{5242880}, std::size_t{5242881}}) {
    const std::string filler(size, 'x');
    write_file(path, filler);
    append_request_log_at(path, entry);
    const std::string after = read_file(path);
    if (size == MAX_REQUEST_LOG_BYTES) {
      EXPECT_TRUE(after == filler + new_line) << "a file of exactly the limit is kept";
    } else {
      EXPECT_EQ(after, new_line);
    }
  }
}

TEST_F(RequestLogTest, ReadSkipsUnreadableLinesNewestFirst) {
  std::string dup = line("dup");
  dup.insert(1, R"("status":200,)");
  std::string extra = line("extra");
  extra.insert(1, R"("unknown":[1,{}],"clientIp":null,)");
  std::string status_big = line("big"), status_text = line("text"), no_proxy = line("noproxy");
  status_big.replace(status_big.find("200"), 3, "70000");
  status_text.replace(status_text.find("200"), 3, "\"200\"");
  no_proxy.replace(no_proxy.find(",\"useProxy\":false"), 17, "");
  write_file(path, line("one") + "\n\n" + "plain text\n" + no_proxy + "\n" + extra + "\r\n" + status_big + "\n" +
                       status_text + "\n" + dup + "\n" + line("two") + "\r\n" + " " + line("three") + " \n" +
                       line("cut").substr(0, 40));
  EXPECT_EQ(urls(100), (std::vector<std::string>{"three", "two", "extra", "one"}));
  EXPECT_EQ(urls(2), (std::vector<std::string>{"three", "two"}));
  EXPECT_TRUE(urls(0).empty());
  const auto entries = read_request_logs(&path, 10);
  EXPECT_EQ(entries[2].client_ip, std::nullopt);

  // Bytes that are not UTF-8 make only their own line unreadable: here a write cut inside
  // "é" by a crash, continued on the same line by the next append.
  const std::string cut = line("caf\xC3\xA9");
  write_file(path, line("one") + "\n\xFF\n" + cut.substr(0, cut.find('\xA9')) + line("lost") + "\n" + line("two") + "\n");
  EXPECT_EQ(urls(10), (std::vector<std::string>{"two", "one"}));
}

TEST_F(RequestLogTest, GetCapsTheCount) {
  std::string text;
  for (int i = 0; i < 2100; ++i) text += line("u" + std::to_string(i)) + "\n";
  write_file(path, text);
  struct Case {
    std::optional<std::uint64_t> limit;
    std::size_t count;
  };
  for (const Case& c : {Case{std::nullopt, 100}, Case{5000, 2000}, Case{0, 0}, Case{3, 3}}) {
    const CommandOutcome out = get_request_logs(&path, c.limit);
    ASSERT_TRUE(out.ok);
    const auto list = nlohmann::json::parse(out.text);
    ASSERT_EQ(list.size(), c.count);
    if (c.count > 0) {
      EXPECT_EQ(list.front()["url"], "u2099");
      EXPECT_EQ(list.back()["url"], "u" + std::to_string(2100 - c.count));
      // Every key present, absent ones as null, in the written order.
      const std::string first =
          R"([{"timestampUtc":"2025-03-01T09:05:07+00:00","method":"GET","url":"u2099","status":200,)"
          R"("statusText":"OK","timeMs":1.5,"sizeBytes":2,"clientIp":null,"userId":null,"userLabel":null,)"
          R"("useProxy":false,"error":null})";
      EXPECT_EQ(out.text.substr(0, first.size()), first);
    }
  }
}

TEST_F(RequestLogTest, ClearDeletesTheFile) {
  EXPECT_EQ(clear_request_logs(&path).text, "null");
  write_file(path, line("one") + "\n");
  const CommandOutcome first = clear_request_logs(&path);
  EXPECT_TRUE(first.ok);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(clear_request_logs(&path).ok);
  // A delete the system refuses answers its text.
  fs::create_directory(path);
  const CommandOutcome refused = clear_request_logs(&path);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.text, "Is a directory (os error 21)");
}

// A log in a directory the user may not write to: the delete is refused with the
// permission error. Run in a child without root rights, which would bypass the check.
TEST_F(RequestLogTest, ClearWithoutPermissionAnswersTheSystemText) {
  const fs::path locked = dir / "locked";
  fs::create_directory(locked);
  const fs::path file = locked / "request_logs.jsonl";
  write_file(file, line("one") + "\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);

  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(out[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const CommandOutcome o = clear_request_logs(&file);
    const std::string text = (o.ok ? "ok:" : "error:") + o.text;
    (void)!::write(out[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(text, "error:Permission denied (os error 13)");
  EXPECT_TRUE(fs::exists(file));
  ::chmod(locked.c_str(), 0755);
}

TEST(RequestLogEntryTest, CredentialsInTheAddressNeverReachTheLog) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://user:secret@api.example.com/v1?x=1", "https://api.example.com/v1?x=1"},
      {"http://token@host:8080", "http://host:8080"},
      {"http://al:p@ss@host/path@x", "http://host/path@x"},
      {"https://host/a?redirect=http://u:p@other", "https://host/a?redirect=http://u:p@other"},
      {"https://host/#frag@x", "https://host/#frag@x"},
      {"http://u:p@host\\path", "http://host\\path"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"not a url", "not a url"},
  };
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(url_without_credentials(in), want) << in;
    EXPECT_EQ(build_log_entry("get", in, 200, 1, "OK", 0, false, std::nullopt, std::nullopt).url, want) << in;
  }
}

TEST(RequestLogEntryTest, ErrorTextsLoseTheCredentialsOfEveryAddressTheyQuote) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"NetworkError: error sending request for url (http://alice:S3cretPW@127.0.0.1:1/api?key=K)",
       "NetworkError: error sending request for url (http://127.0.0.1:1/api?key=K)"},
      {"redirect from https://a:b@one.example/x to socks5h://c:d@two.example:1080",
       "redirect from https://one.example/x to socks5h://two.example:1080"},
      {"(http://u:p@host)", "(http://host)"},
      {"http://al:p@ss@host/path@x", "http://host/path@x"},
      {"mail someone@example.com at http://host/ now", "mail someone@example.com at http://host/ now"},
      {"://u:p@host and 1://x", "://u:p@host and 1://x"},
      {"RequestCancelled", "RequestCancelled"},
  };
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(scrub_url_credentials(in), want) << in;
    auto entry = build_log_entry("get", "http://h/", 0, 1, "", 0, false, std::nullopt, in);
    EXPECT_EQ(entry.error, want) << in;
  }
  // The caller's own address is replaced verbatim first, so characters that would end an
  // address in running text cannot keep part of the password.
  const std::string typed = "http://alice:my pass(1)@host/a";
  EXPECT_EQ(scrub_url_credentials("failed for " + typed + " twice " + typed, typed),
            "failed for http://host/a twice http://host/a");
}

TEST(RequestLogEntryTest, LineIsTheCompactTextOfTheRecord) {
  std::vector<RequestLogEntry> entries;
  entries.push_back(sample_entry());
  RequestLogEntry odd = sample_entry();
  odd.url = "http://x/\"q\"\\\x01\x1F\x7F/\xC3\xA9\xFF\xE2\x80";  // escapes and ill-formed UTF-8
  odd.status_text = "";
  odd.error = std::string("cut\0short \xC0\xAF", 12);
  odd.user_id = "u-\xF0\x9F\x98\x80";
  odd.user_label = "";
  odd.client_ip.reset();
  odd.use_proxy = false;
  odd.size_bytes = UINT64_MAX;
  odd.status = 65535;
  entries.push_back(odd);
  for (double t : {0.0, 35.0, 0.1, 160.97165441248941, 1e21, -0.0, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    RequestLogEntry e = sample_entry();
    e.time_ms = t;
    entries.push_back(e);
  }
  for (const RequestLogEntry& e : entries) {
    EXPECT_EQ(log_line(e), kobu::typed_json::write_compact(to_json(e)));
  }
}

TEST(RequestLogEntryTest, TimestampFields) {
  using namespace std::chrono;
  const std::vector<std::pair<sys_seconds, std::string>> cases = {
      {sys_days{year{1999} / 12 / 31} + hours{23} + minutes{59} + seconds{59}, "1999-12-31T23:59:59+00:00"},
      {sys_days{year{1970} / 1 / 1}, "1970-01-01T00:00:00+00:00"},
      {sys_days{year{2100} / 10 / 2} + hours{10} + seconds{1}, "2100-10-02T10:00:01+00:00"},
  };
  for (const auto& [when, expected] : cases) {
    EXPECT_EQ(format_timestamp(time_point_cast<system_clock::duration>(when)), expected);
  }
}

// The file stays open between entries; every entry still goes to the file under the
// log's name at its time, and never through a link.
TEST_F(RequestLogTest, EachEntryGoesToTheFileUnderTheNameAtItsTime) {
  RequestLogEntry e = sample_entry();
  const std::string one = log_line(e) + "\n";
  append_request_log_at(path, e);
  EXPECT_EQ(read_file(path), one);

  const fs::path moved = dir / "moved.jsonl";
  fs::rename(path, moved);
  append_request_log_at(path, e);
  EXPECT_EQ(read_file(path), one);
  EXPECT_EQ(read_file(moved), one) << "a file moved away gets nothing more";

  ASSERT_TRUE(clear_request_logs(&path).ok);
  append_request_log_at(path, e);
  EXPECT_EQ(read_file(path), one);

  fs::remove(path);
  fs::create_symlink(moved, path);
  append_request_log_at(path, e);
  EXPECT_EQ(read_file(moved), one) << "a link planted under the name is not followed";
  EXPECT_TRUE(fs::is_symlink(path));

  fs::remove(path);
  append_request_log_at(path, e);
  const fs::path held = dir / "held.jsonl";
  fs::create_hard_link(path, held);  // the file the log holds open, under a second name
  write_file(dir / "other.jsonl", one);
  fs::rename(dir / "other.jsonl", path);  // another file put in its place
  append_request_log_at(path, e);
  EXPECT_EQ(read_file(path), one + one);
  EXPECT_EQ(read_file(held), one) << "the file replaced gets nothing more";
}

// Sends log from many tasks at once: every entry is one whole line of its own.
TEST_F(RequestLogTest, EntriesFromManyThreadsAreWholeLines) {
  constexpr int kThreads = 8, kEach = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kEach; ++i) {
        RequestLogEntry e = sample_entry();
        e.url = "http://x/" + std::to_string(t) + "/" + std::to_string(i) + "/" + std::string(200, 'p');
        append_request_log_at(path, e);
      }
    });
  }
  for (auto& th : threads) th.join();
  const std::vector<std::string> got = urls(kThreads * kEach + 10);
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kThreads * kEach));
  std::set<std::string> distinct(got.begin(), got.end());
  EXPECT_EQ(distinct.size(), got.size());
}
