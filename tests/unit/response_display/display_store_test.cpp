#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <tuple>
#include <string>
#include <vector>

#include "src/response_display/display_commands.h"
#include "src/response_display/display_file.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace kobu::response_display;
using kobu::CommandOutcome;
using namespace kobu::test_support;

namespace {

class DisplayStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = make_temp_dir("kobu-display-");
    ASSERT_FALSE(dir.empty());
    path = dir / "response_display.json";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string today_store(const std::string& order, const std::string& entries) const {
    return R"({"day":")" + today_key() + R"(","order":)" + order + R"(,"entries":)" + entries + "}";
  }
  std::string fresh_text() const { return today_store("[]", "{}"); }

  CommandOutcome set(const std::string& key, ResponseDisplayEntry entry) {
    return set_response_display(&path, lock, key, std::move(entry));
  }
  DisplayStore stored() const { return read_store(path); }

  fs::path dir;
  fs::path path;
  StoreLock lock;
};

const char* kEntry = R"({"response":null,"errorMessage":"boom","failedRequest":null,"cancelled":false})";

ResponseDisplayEntry with_body(std::string body) {
  ResponseDisplayEntry e;
  e.response = StoredResponseInfo{200, "OK", true, 1.5, 3, {{"a", "b"}}, std::move(body), "text/plain"};
  return e;
}

ResponseDisplayEntry cancelled_entry() {
  ResponseDisplayEntry e;
  e.cancelled = true;
  return e;
}

bool is_fresh(const DisplayStore& s) { return s.day == today_key() && s.order.empty() && s.entries.empty(); }

}  // namespace

// The day is the local one: zones fourteen hours ahead of and twelve behind UTC are
// always on different dates, and each key is that zone's date, zero-padded.
TEST(DisplayDay, TodayKeyIsTheLocalDate) {
  std::vector<std::string> keys;
  for (const auto& [tz, offset_hours] : {std::pair{"AAA-14", 14}, std::pair{"BBB+12", -12}}) {
    ASSERT_EQ(::setenv("TZ", tz, 1), 0);
    ::tzset();
    const std::time_t before = std::time(nullptr);
    const std::string key = today_key();
    const std::time_t after = std::time(nullptr);
    std::vector<std::string> expected;
    for (std::time_t t : {before, after}) {
      const std::time_t shifted = t + offset_hours * 3600;
      std::tm utc{};
      gmtime_r(&shifted, &utc);
      char buf[48];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
      expected.push_back(buf);
    }
    EXPECT_TRUE(key == expected[0] || key == expected[1]) << tz << ": " << key << " vs " << expected[0];
    keys.push_back(key);
  }
  EXPECT_NE(keys[0], keys[1]);
  ::unsetenv("TZ");
  ::tzset();
}

TEST_F(DisplayStoreTest, UnreadableFilesReadAsFreshStoreAndStayUntouched) {
  const std::string entry_without_cancelled = R"({"response":null})";
  const std::string response = R"({"status":200,"statusText":"","ok":true,"timeMs":1,"sizeBytes":0,"headers":{},"body":"","contentType":""})";
  auto with_response = [&](const std::string& from, const std::string& to) {
    std::string r = response;
    r.replace(r.find(from), from.size(), to);
    return today_store(R"(["k"])", R"({"k":{"response":)" + r + R"(,"cancelled":false}})");
  };
  const std::vector<std::string> files = {
      "",
      "null",
      "[]",
      today_store("[]", "{}").insert(9, "\xFF"),
      "\xEF\xBB\xBF" + fresh_text(),
      fresh_text() + "x",
      R"({"day":"2000-01-01","order":["k"],"entries":{"k":)" + std::string(kEntry) + "}}",
      R"({"day":"2026-3-4","order":[],"entries":{}})",
      R"({"day":")" + today_key() + R"(","day":")" + today_key() + R"(","order":[],"entries":{}})",
      today_store(R"(["k","j"])", R"({"j":)" + std::string(kEntry) + R"(,"k":)" + entry_without_cancelled + "}"),
      with_response("\"status\":200", "\"status\":70000"),
      with_response("\"sizeBytes\":0", "\"sizeBytes\":-1"),
      with_response("\"sizeBytes\":0", "\"sizeBytes\":1.5"),
      with_response("\"status\":200", "\"status\":200.0"),
      with_response(",\"contentType\":\"\"", ""),
      with_response("\"body\":\"\"", "\"body\":\"\\ud83d\""),
      today_store(R"(["k"])", R"({"k":{"cancelled":false,"cancelled":true}})"),
      today_store(R"([1])", "{}"),
  };
  for (const std::string& text : files) {
    write_file(path, text);
    EXPECT_TRUE(is_fresh(read_store(path))) << text;
    EXPECT_EQ(read_file(path), text);
  }
  fs::remove(path);
  EXPECT_TRUE(is_fresh(read_store(path)));
  EXPECT_FALSE(fs::exists(path));

  // The next change replaces a broken file with a store holding that change alone.
  for (const std::string& text : {files[4], files[9]}) {
    write_file(path, text);
    ASSERT_TRUE(set("new", cancelled_entry()).ok);
    EXPECT_EQ(read_file(path),
              today_store(R"(["new"])", R"({"new":{"response":null,"errorMessage":null,"failedRequest":null,"cancelled":true}})"));
  }
}

TEST_F(DisplayStoreTest, ReadsTodaysStoreAsWritten) {
  std::string order = "[";
  for (int i = 0; i < 60; ++i) order += "\"k" + std::to_string(i) + "\",";
  order += "\"k0\"]";
  const std::string response = R"({"contentType":"x","status":404,"statusText":"Not Found","ok":false,"timeMs":35.25,"sizeBytes":18446744073709551615,"headers":{"h":"1","h":"2"},"body":"b"})";
  const std::string text = R"({"version":3,"day":")" + today_key() + R"(","order":)" + order +
                           R"(,"entries":{"a":{"response":null,"cancelled":true},"b":{"response":)" + response +
                           R"(,"cancelled":false,"extra":[1]},"a":{"errorMessage":"last","cancelled":false}}})";
  write_file(path, text);
  const DisplayStore s = read_store(path);
  ASSERT_EQ(s.order.size(), 61u);
  EXPECT_EQ(s.order.back(), "k0");
  ASSERT_EQ(s.entries.size(), 2u);
  EXPECT_EQ(s.entries.at("a").error_message, std::optional<std::string>("last"));
  EXPECT_FALSE(s.entries.at("a").cancelled);
  const StoredResponseInfo& r = *s.entries.at("b").response;
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.time_ms, 35.25);
  EXPECT_EQ(r.size_bytes, 18446744073709551615ull);
  EXPECT_EQ(r.headers.at("h"), "2");
  EXPECT_EQ(read_file(path), text);

  // The next write keeps only the store's own members.
  ASSERT_TRUE(touch_response_display(&path, lock, "a").ok);
  const std::string written = read_file(path);
  EXPECT_EQ(written.rfind(R"({"day":")" + today_key() + R"(","order":["k0",)", 0), 0u) << written.substr(0, 80);
  EXPECT_EQ(written.find("version"), std::string::npos);
  EXPECT_EQ(written.find("extra"), std::string::npos);
  EXPECT_EQ(stored().order.back(), "a");
}

TEST_F(DisplayStoreTest, WritesCompactLayoutWithPrivateModes) {
  const fs::path nested = dir / "a" / "b" / "response_display.json";
  write_store(nested, fresh_store());
  EXPECT_EQ(read_file(nested), fresh_text());
  struct stat st {};
  ASSERT_EQ(::stat(nested.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir / "a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  DisplayStore s = fresh_store();
  ResponseDisplayEntry e;
  e.response = StoredResponseInfo{204, "No Content", true, 12.3456, 0, {}, "a/b\x1f\"\\\n\xC3\xA9", "text/plain"};
  e.failed_request = StoredFailedRequest{"GET", "http://x/"};
  s.order = {"tab:1"};
  s.entries["tab:1"] = e;
  write_store(path, s);
  EXPECT_EQ(read_file(path),
            today_store(R"(["tab:1"])",
                        R"({"tab:1":{"response":{"status":204,"statusText":"No Content","ok":true,"timeMs":12.3456,)"
                        R"("sizeBytes":0,"headers":{},"body":"a/b\u001f\"\\\n)"
                        "\xC3\xA9"
                        R"(","contentType":"text/plain"},"errorMessage":null,"failedRequest":{"method":"GET","url":"http://x/"},"cancelled":false}})"));
  // Only the store itself is left in the directory: the temporary file was renamed.
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(dir)) names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "response_display.json"}));
}

TEST_F(DisplayStoreTest, PlantedSymbolicLinkIsNeitherReadNorWrittenThrough) {
  const fs::path target = dir / "target.json";
  write_file(target, today_store(R"(["k"])", R"({"k":)" + std::string(kEntry) + "}"));
  fs::create_symlink(target, path);
  EXPECT_TRUE(is_fresh(read_store(path)));
  ASSERT_TRUE(set("k2", cancelled_entry()).ok);
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(read_file(target), today_store(R"(["k"])", R"({"k":)" + std::string(kEntry) + "}"));
  EXPECT_EQ(stored().order, std::vector<std::string>{"k2"});
}

TEST_F(DisplayStoreTest, BodiesAreCutOnCharacterBoundaries) {
  const std::string suffix = TRUNCATION_SUFFIX;
  ASSERT_EQ(suffix.size(), 28u);
  const std::string a48000(48000, 'a');
  struct Case {
    std::string body;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {a48000, a48000},
      {a48000 + "b", a48000 + suffix},
      {std::string(47999, 'a') + "\xC3\xA9" + "more", std::string(47999, 'a') + suffix},
      {std::string(47998, 'a') + "\xF0\x9F\x98\x80", std::string(47998, 'a') + suffix},
      {std::string(47996, 'a') + "\xF0\x9F\x98\x80" + "z", std::string(47996, 'a') + "\xF0\x9F\x98\x80" + suffix},
      {a48000 + suffix, a48000 + suffix},
      {"", ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(set("k", with_body(c.body)).ok);
    const std::string got = stored().entries.at("k").response->body;
    EXPECT_EQ(got.size(), c.stored.size());
    EXPECT_EQ(got, c.stored);
  }
}

TEST_F(DisplayStoreTest, HostileHeadersAndErrorTextsStaySmallAndFast) {
  const std::string suffix = TRUNCATION_SUFFIX;
  // 300 KB of headers per entry, as a hostile server can send them: many small ones and
  // a few huge ones, and an error text as large.
  ResponseDisplayEntry hostile = with_body("ok");
  hostile.response->headers.clear();
  for (int i = 0; i < 2000; ++i) hostile.response->headers["x-small-" + std::to_string(10000 + i)] = std::string(100, 's');
  hostile.response->headers["a-huge"] = std::string(100000, 'h');
  hostile.response->headers[std::string(2000, 'n')] = "long name";
  hostile.error_message = std::string(65535, 'e') + "\xE2\x80\xA6" + std::string(300000, 'e');
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(set("tab:" + std::to_string(i), hostile).ok);

  // Every later command rereads and rewrites the whole file, so its size is what keeps
  // them quick (bench/display_store_bench.cpp times a touch); uncapped it would be 30 MB.
  EXPECT_LT(fs::file_size(path), 50u * 140 * 1024) << "each entry keeps at most 64 KiB of headers and 64 KiB of error text";
  const ResponseDisplayEntry kept = stored().entries.at("tab:0");
  EXPECT_EQ(*kept.error_message, std::string(65535, 'e') + suffix) << "cut before the character that does not fit";
  std::size_t header_bytes = 0;
  for (const auto& [name, value] : kept.response->headers) {
    header_bytes += name.size() + value.size();
    EXPECT_LE(name.size(), MAX_DISPLAY_KEY_BYTES);
  }
  EXPECT_LE(header_bytes, MAX_STORED_HEADER_BYTES);
  // By name: "a-huge" comes first and is cut to what fits, every later header is dropped.
  ASSERT_EQ(kept.response->headers.size(), 1u);
  const std::string& huge = kept.response->headers.at("a-huge");
  EXPECT_EQ(huge, std::string(MAX_STORED_HEADER_BYTES - 6 - suffix.size(), 'h') + suffix);

  // Headers of a plain answer are kept whole.
  ResponseDisplayEntry plain = with_body("ok");
  plain.response->headers = {{"content-type", "text/plain"}, {"set-cookie", std::string(4000, 'c')}};
  ASSERT_TRUE(set("tab:plain", plain).ok);
  EXPECT_EQ(stored().entries.at("tab:plain").response->headers, plain.response->headers);

  // A key no page makes is not stored.
  ASSERT_TRUE(set(std::string(MAX_DISPLAY_KEY_BYTES + 1, 'k'), cancelled_entry()).ok);
  EXPECT_FALSE(stored().entries.contains(std::string(MAX_DISPLAY_KEY_BYTES + 1, 'k')));
}

TEST_F(DisplayStoreTest, StaleTemporaryFilesOfCutWritesAreRemovedAtStart) {
  const auto make = [&](const std::string& name, bool old) {
    write_file(dir / name, "partial");
    if (old) fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  make("response_display.json.Ab12Cd", true);   // left by a write cut short
  make("response_display.json.Xy34Zw", false);  // a write that may still be under way
  make("response_display.json.bak", true);      // not ours
  make("other.json.Ab12Cd", true);
  fs::create_symlink(dir / "other.json.Ab12Cd", dir / "response_display.json.Link00");
  fs::last_write_time(dir / "other.json.Ab12Cd", fs::file_time_type::clock::now() - std::chrono::hours(1));

  EXPECT_TRUE(load_response_display_store(&path, lock).ok);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"other.json.Ab12Cd", "response_display.json.Link00",
                                             "response_display.json.Xy34Zw", "response_display.json.bak"}));
}

TEST_F(DisplayStoreTest, EmptyEntryRemovesKeyAndRewrites) {
  ASSERT_TRUE(set("a", cancelled_entry()).ok);
  ASSERT_TRUE(set("b", cancelled_entry()).ok);
  ResponseDisplayEntry only_failed;
  only_failed.failed_request = StoredFailedRequest{"GET", "u"};
  ASSERT_TRUE(set("a", only_failed).ok);
  EXPECT_EQ(stored().order, std::vector<std::string>{"b"});
  EXPECT_FALSE(stored().entries.contains("a"));
  // A removal of a key that was never stored still writes (here a file of an earlier day).
  write_file(path, R"({"day":"2000-01-01","order":["x"],"entries":{"x":)" + std::string(kEntry) + "}}");
  ASSERT_TRUE(set("none", only_failed).ok);
  EXPECT_EQ(read_file(path), fresh_text());
}

TEST_F(DisplayStoreTest, SetKeepsFiftyMostRecentKeys) {
  for (int i = 0; i <= 50; ++i) ASSERT_TRUE(set("k" + std::to_string(i), cancelled_entry()).ok);
  DisplayStore s = stored();
  ASSERT_EQ(s.order.size(), 50u);
  EXPECT_EQ(s.order.front(), "k1");
  EXPECT_EQ(s.order.back(), "k50");
  EXPECT_FALSE(s.entries.contains("k0"));
  EXPECT_EQ(s.entries.size(), 50u);

  ASSERT_TRUE(set("k1", with_body("new")).ok);
  s = stored();
  ASSERT_EQ(s.order.size(), 50u);
  EXPECT_EQ(s.order.front(), "k2");
  EXPECT_EQ(s.order.back(), "k1");
  EXPECT_EQ(s.entries.at("k1").response->body, "new");
}

TEST_F(DisplayStoreTest, OnlySetTrimsAnOverlongOrder) {
  std::string order = "[";
  std::string entries = "{";
  for (int i = 0; i < 60; ++i) {
    order += (i ? ",\"k" : "\"k") + std::to_string(i) + "\"";
    entries += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + kEntry;
  }
  write_file(path, today_store(order + "]", entries + "}"));
  ASSERT_TRUE(touch_response_display(&path, lock, "k0").ok);
  ASSERT_TRUE(clear_response_display(&path, lock, "k1").ok);
  EXPECT_EQ(stored().order.size(), 59u);
  EXPECT_EQ(stored().order.back(), "k0");
  ASSERT_TRUE(set("new", cancelled_entry()).ok);
  const DisplayStore s = stored();
  ASSERT_EQ(s.order.size(), 50u);
  EXPECT_EQ(s.order.front(), "k12");
  EXPECT_EQ(s.order[48], "k0");
  EXPECT_EQ(s.order.back(), "new");
  EXPECT_EQ(s.entries.size(), 50u);
  EXPECT_FALSE(s.entries.contains("k11"));
}

TEST_F(DisplayStoreTest, TouchMovesOnlyStoredKeys) {
  ASSERT_TRUE(set("a", cancelled_entry()).ok);
  ASSERT_TRUE(set("b", cancelled_entry()).ok);
  ASSERT_TRUE(touch_response_display(&path, lock, "a").ok);
  EXPECT_EQ(stored().order, (std::vector<std::string>{"b", "a"}));
  // A key only in the order counts as absent; an earlier day's file is not rewritten.
  const std::vector<std::string> untouched = {
      today_store(R"(["x","b"])", R"({"b":)" + std::string(kEntry) + "}"),
      R"({"day":"2000-01-01","order":["x"],"entries":{"x":)" + std::string(kEntry) + "}}",
  };
  for (const std::string& text : untouched) {
    write_file(path, text);
    ASSERT_TRUE(touch_response_display(&path, lock, "x").ok);
    EXPECT_EQ(read_file(path), text);
  }
}

TEST_F(DisplayStoreTest, ClearRemovesEveryOccurrenceAndAlwaysWrites) {
  write_file(path, today_store(R"(["a","b","a"])", R"({"a":)" + std::string(kEntry) + "}"));
  ASSERT_TRUE(clear_response_display(&path, lock, "a").ok);
  EXPECT_EQ(read_file(path), today_store(R"(["b"])", "{}"));
  write_file(path, R"({"day":"2000-01-01","order":[],"entries":{}})");
  ASSERT_TRUE(clear_response_display(&path, lock, "zzz").ok);
  EXPECT_EQ(read_file(path), fresh_text());
}

TEST_F(DisplayStoreTest, LoadAndGetNeverWrite) {
  const std::string old = R"({"day":"2000-01-01","order":["x"],"entries":{"x":)" + std::string(kEntry) + "}}";
  write_file(path, old);
  EXPECT_EQ(load_response_display_store(&path, lock).text, R"({"order":[],"entries":{}})");
  EXPECT_EQ(read_file(path), old);

  write_file(path, today_store(R"(["x"])", R"({"x":{"errorMessage":"boom","cancelled":false}})"));
  const CommandOutcome loaded = load_response_display_store(&path, lock);
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.text, std::string(R"({"order":["x"],"entries":{"x":)") + kEntry + "}}");
  EXPECT_EQ(get_response_display(&path, lock, "x").text, kEntry);
  const CommandOutcome missing = get_response_display(&path, lock, "y");
  EXPECT_TRUE(missing.ok);
  EXPECT_EQ(missing.text, "null");
}

TEST_F(DisplayStoreTest, UnsetPathAndPoisonedLock) {
  struct Case {
    const fs::path* store;
    std::string change_error;
  };
  StoreLock poisoned;
  EXPECT_THROW(poisoned.run([] { throw std::runtime_error("failure while held"); }), std::runtime_error);
  ASSERT_TRUE(poisoned.poisoned());
  write_file(path, today_store(R"(["x"])", R"({"x":)" + std::string(kEntry) + "}"));
  const std::string before = read_file(path);

  for (auto [store, text, lk] : {std::tuple{static_cast<const fs::path*>(nullptr),
                                            std::string("Response display store path not initialized"), &lock},
                                 std::tuple{static_cast<const fs::path*>(&path),
                                            std::string("Response display store lock poisoned"), &poisoned}}) {
    const CommandOutcome load = load_response_display_store(store, *lk);
    EXPECT_TRUE(load.ok);
    EXPECT_EQ(load.text, R"({"order":[],"entries":{}})");
    EXPECT_EQ(get_response_display(store, *lk, "x").text, "null");
    for (const CommandOutcome& o : {set_response_display(store, *lk, "x", cancelled_entry()),
                                    touch_response_display(store, *lk, "x"),
                                    clear_response_display(store, *lk, "x")}) {
      EXPECT_FALSE(o.ok);
      EXPECT_EQ(o.text, text);
    }
  }
  EXPECT_EQ(read_file(path), before);
}
