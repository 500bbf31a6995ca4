// download_release against the scriptable server: progress, failures, the temporary
// file, the Downloads folder rule and the idle time-out.
#include <gtest/gtest.h>

#include <glib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "tests/servers/node_server_suite.h"
#include "tests/servers/test_peers.h"
#include "tests/support/test_files.h"
#include "updates/download_release.h"

namespace kobu::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Messages : public base::ChannelSink {
 public:
  void send(std::string m) override {
    std::lock_guard<std::mutex> lock(mutex_);
    all_.push_back(json::parse(m));
    raw_.push_back(m);
  }
  std::vector<std::array<uint64_t, 3>> triples() const {
    std::vector<std::array<uint64_t, 3>> out;
    for (const auto& m : all_) out.push_back({m["loaded"], m["total"], m["percent"]});
    return out;
  }
  std::vector<std::string> raw_;

 private:
  std::mutex mutex_;
  std::vector<json> all_;
};

std::string pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

class Download : public NodeServerSuite {
 protected:
  void SetUp() override {
    KOBU_NEED_SANDBOX();
    static int n = 0;
    dir_ = fs::path(work_dir()) / ("Downloads-" + std::to_string(++n));
    fs::create_directories(dir_);
    options_.downloads_dir = dir_;
  }
  struct Result {
    CommandOutcome out;
    std::shared_ptr<Messages> messages;
  };
  Result download(const std::string& path_or_url, const fs::path& dest) {
    updates::DownloadReleaseArgs a;
    a.url = path_or_url.rfind("/", 0) == 0 ? url(path_or_url) : path_or_url;
    a.dest_path = dest.string();
    auto m = std::make_shared<Messages>();
    a.on_progress = m;
    return {updates::download_release(a, options_), m};
  }
  // Nothing but `allowed` is left in the folder (no temporary file).
  void expect_only(const std::set<std::string>& allowed) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, allowed);
  }
  fs::path dir_;
  updates::DownloadOptions options_;
};

using Triples = std::vector<std::array<uint64_t, 3>>;

TEST_F(Download, ProgressAndBytes) {
  struct Case { std::string path; size_t size; };
  for (const Case& c : std::vector<Case>{{"/download?size=1048576", 1048576},
                                         {"/download?size=3000&nolength=1", 3000},
                                         {"/to?code=302&location=/download%3Fsize%3D777", 777},
                                         {"/download?size=0", 0}}) {
    fs::path dest = dir_ / "kobu-setup.dmg";
    Result r = download(c.path, dest);
    ASSERT_TRUE(r.out.ok) << c.path << ": " << r.out.text;
    EXPECT_EQ(r.out.text, std::to_string(c.size));
    EXPECT_EQ(test_support::read_file(dest), pattern(c.size)) << c.path;
    EXPECT_EQ(r.messages->triples(), (Triples{{0, 0, 0}, {c.size, c.size, 95}, {c.size, c.size, 100}})) << c.path;
    expect_only({"kobu-setup.dmg"});
  }
  Result r = download("/download?size=1048576", dir_ / "a.bin");
  EXPECT_EQ(r.messages->raw_.back(), R"({"loaded":1048576,"total":1048576,"percent":100})");
  // The saved file is readable like any file the user's programs make.
  struct stat st{};
  ASSERT_EQ(::stat((dir_ / "a.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0044, 0044u);
}

TEST_F(Download, FailuresLeaveTheOldFileAlone) {
  fs::path dest = dir_ / "kobu.zip";
  std::ofstream(dest) << "old";
  int dead = free_port();
  struct Case { std::string url; std::string error; };
  for (const Case& c : std::vector<Case>{
           {"/status?code=404", "Download failed (404 Not Found)"},
           {"/status?code=500", "Download failed (500 Internal Server Error)"},
           {"/status?code=599", "Download failed (599 <unknown status code>)"},
           {"/status?code=304", "Download failed (304 Not Modified)"},
           {"/cut?announce=1000&send=100", "Download read error: error decoding response body"},
           {"/cut?announce=2000000&send=100000&now=1", "Download read error: error decoding response body"},
           {"http://127.0.0.1:" + std::to_string(dead) + "/x",
            "Download failed: error sending request for url (http://127.0.0.1:" + std::to_string(dead) + "/x)"},
           {"http://alice:S3cretPW@127.0.0.1:" + std::to_string(dead) + "/x?key=K",
            "Download failed: error sending request for url (http://127.0.0.1:" + std::to_string(dead) + "/x?key=K)"},
           {"/redirect?n=11&code=302", "Download failed: error following redirect for url (" + server_->url() + "/redirect?n=1&code=302)"},
           {"not a url", "Download failed: builder error"},
       }) {
    Result r = download(c.url, dest);
    EXPECT_FALSE(r.out.ok);
    EXPECT_EQ(r.out.text, c.error);
    EXPECT_EQ(r.messages->triples(), (Triples{{0, 0, 0}})) << c.url;
    EXPECT_EQ(test_support::read_file(dest), "old");
    expect_only({"kobu.zip"});
  }
  // A 404 creates nothing when there was nothing.
  Result r = download("/status?code=404", dir_ / "new.zip");
  EXPECT_FALSE(fs::exists(dir_ / "new.zip"));
  // A success replaces the old content.
  r = download("/download?size=10", dest);
  ASSERT_TRUE(r.out.ok) << r.out.text;
  EXPECT_EQ(test_support::read_file(dest), pattern(10));
}

TEST_F(Download, OnlyPlainNamesInTheDownloadsFolder) {
  int before = count("/download");
  fs::path other = fs::path(work_dir()) / "elsewhere";
  fs::create_directories(other);
  fs::create_directories(dir_ / "sub");
  for (const std::string& dest : {(other / "x.dmg").string(), (dir_ / "sub" / "x.dmg").string(),
                                  (dir_ / ".." / "x.dmg").string(), dir_.string() + "/", dir_.string() + "/.",
                                  dir_.string() + "/..", (dir_ / "a\\b.dmg").string(), std::string("x.dmg"),
                                  std::string("")}) {
    Result r = download("/download?size=10", dest);
    EXPECT_EQ(r.out.text, "Download failed: the file must be saved directly in the Downloads folder") << dest;
    EXPECT_TRUE(r.messages->triples().empty());
  }
  EXPECT_EQ(count("/download"), before) << "nothing may be fetched";
  expect_only({"sub"});
  // The folder given through a different spelling of the same path is fine.
  Result r = download("/download?size=10", dir_ / "sub" / ".." / "ok.dmg");
  EXPECT_TRUE(r.out.ok) << r.out.text;
}

TEST_F(Download, IdleTimeOutNotTotal) {
  options_.idle_timeout = std::chrono::seconds(1);
  // 8 bytes over about 2.4 s: longer than the idle limit in total, but never idle that long.
  Result r = download("/trickle?chunks=8&ms=300&size=1", dir_ / "slow.bin");
  ASSERT_TRUE(r.out.ok) << r.out.text;
  EXPECT_EQ(test_support::read_file(dir_ / "slow.bin"), "aaaaaaaa");
  // A body that stalls for longer than the limit fails and leaves nothing behind.
  r = download("/trickle?chunks=3&ms=2500&size=1", dir_ / "stall.bin");
  EXPECT_EQ(r.out.text, "Download read error: error decoding response body");
  // So does a head that never comes.
  r = download("/delay?ms=4000", dir_ / "late.bin");
  EXPECT_EQ(r.out.text, "Download failed: error sending request for url (" + server_->url() + "/delay?ms=4000)");
  expect_only({"slow.bin"});
}

TEST_F(Download, MissingFolderIsASaveError) {
  options_.downloads_dir = dir_ / "missing";
  Result r = download("/download?size=10", dir_ / "missing" / "x.dmg");
  EXPECT_EQ(r.out.text, "Save error: No such file or directory (os error 2)");
}

TEST_F(Download, IgnoresProxySettings) {
  std::string dead = "http://127.0.0.1:" + std::to_string(free_port());
  ::setenv("http_proxy", dead.c_str(), 1);
  ::setenv("ALL_PROXY", dead.c_str(), 1);
  Result r = download(server_->url("api.kobu.test") + "/download?size=5", dir_ / "x.bin");
  ::unsetenv("http_proxy");
  ::unsetenv("ALL_PROXY");
  EXPECT_TRUE(r.out.ok) << r.out.text;
}

TEST(DownloadsFolder, FromTheUserDirectories) {
  // A home of its own: the sandbox's folder, else a fresh one under the temporary directory.
  std::string home = work_dir() + "/home";
  if (work_dir().empty()) {
    home = (fs::temp_directory_path() / "kobu-downloads-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
  }
  fs::create_directories(home + "/.config");
  std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  g_reload_user_special_dirs_cache();
  EXPECT_EQ(updates::user_downloads_dir(), fs::path(home) / "Fetched");
  // The default options use it.
  updates::DownloadReleaseArgs a;
  a.url = "http://127.0.0.1:1/x";
  a.dest_path = home + "/x.dmg";
  EXPECT_EQ(updates::download_release(a).text,
            "Download failed: the file must be saved directly in the Downloads folder");
  if (work_dir().empty()) fs::remove_all(home);
}

}  // namespace
}  // namespace kobu::testing
