// Text files opened at the place the scopes judged: a link that appears on the way after
// the check (here: one already there, as a swap would leave it) makes the call fail.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "shell/plugins/text_file.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace kobu::plugins;
using kobu::test_support::read_file;

namespace {

// Each test gets a fresh tree: "home" with one real folder and three links, all leading to
// "outside". A call that follows a link shows up as a read or a change in "outside".
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = kobu::test_support::make_temp_dir("kobu-textfile-");
    ASSERT_FALSE(root_.empty());
    fs::create_directories(root_ / "home/dir");
    fs::create_directories(root_ / "outside");
    std::ofstream(root_ / "outside/secret.txt") << "outside";
    // The three links cover different places and states: a folder in the middle of a path, an
    // existing file at its end, and a file that does not exist yet. Following the last one on a
    // write would create outside/created.txt.
    fs::create_directory_symlink(root_ / "outside", root_ / "home/swapped");
    fs::create_symlink(root_ / "outside/secret.txt", root_ / "home/leaf.txt");
    fs::create_symlink(root_ / "outside/created.txt", root_ / "home/dangling.txt");
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

// The first argument is the place that is opened, the second the name shown in errors. The missing
// file below is opened as a.json.none but reported as shown.json.
TEST_F(TextFileTest, PlainPathsAreWrittenAndRead) {
  const std::string path = (root_ / "home/dir/a.json").string();
  ASSERT_EQ(write_text_at(path, path, "{\"ü\":1}"), std::nullopt);
  // The second text is shorter than the first, so reading back exactly "{}" proves that no tail of
  // the old content remains.
  ASSERT_EQ(write_text_at(path, path, "{}"), std::nullopt) << "a second write truncates";
  EXPECT_EQ(read_text_at(path, path).text, "{}");
  TextRead missing = read_text_at(path + ".none", "shown.json");
  EXPECT_FALSE(missing.text);
  EXPECT_EQ(missing.error.rfind("failed to open file at path: shown.json with error: ", 0), 0u)
      << missing.error;
}

TEST_F(TextFileTest, NoLinkIsFollowedAnywhereOnTheWay) {
  // The new.txt entry names a file that does not exist behind the folder link: a write that
  // checked only the last part of the path would create it.
  for (const char* rel : {"home/swapped/secret.txt", "home/swapped/new.txt", "home/leaf.txt",
                          "home/dangling.txt"}) {
    const std::string path = (root_ / rel).string();
    EXPECT_FALSE(read_text_at(path, path).text) << rel;
    EXPECT_TRUE(write_text_at(path, path, "planted")) << rel;
  }
  // An error alone is not enough, since a file could be changed or created before the call fails,
  // so the targets are checked too.
  EXPECT_EQ(read_file(root_ / "outside/secret.txt"), "outside");
  EXPECT_FALSE(fs::exists(root_ / "outside/new.txt"));
  EXPECT_FALSE(fs::exists(root_ / "outside/created.txt"));
}

TEST_F(TextFileTest, OnlyRegularFilesAreReadOrWrittenAndNothingWaits) {
  // A plain open of a FIFO blocks until the other end is opened, and nobody opens it here. That
  // makes it a test for calls that wait.
  const fs::path fifo = root_ / "home/dir/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string fifo_path = fifo.string(), dir_path = (root_ / "home/dir").string();
  // Gives a read the same shape as write_text_at, the error text or nothing, so that one table can
  // hold both.
  auto read_error = [](const std::string& path) -> std::optional<std::string> {
    TextRead r = read_text_at(path, path);
    return r.text ? std::nullopt : std::optional<std::string>(r.error);
  };
  struct Case {
    const char* name;
    std::function<std::optional<std::string>()> run;  // the error text, none on success
    std::string error;                                // empty: any refusal
  };
  const Case cases[] = {
      {"read a FIFO", [&] { return read_error(fifo_path); },
       "failed to open file at path: " + fifo_path + " with error: not a regular file"},
      {"write a FIFO", [&] { return write_text_at(fifo_path, fifo_path, "x"); }, ""},
      {"read a folder", [&] { return read_error(dir_path); },
       "failed to open file at path: " + dir_path + " with error: not a regular file"},
  };
  for (const Case& c : cases) {
    // Runs on another thread so that a blocked call can be noticed. The future from std::async
    // waits for its task when destroyed, so leaving the test with the call still blocked would
    // hang it.
    auto pending = std::async(std::launch::async, c.run);
    if (pending.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
      // Free the blocked call before failing, so the test ends.
      int unblock = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
      pending.wait();
      ::close(unblock);
      FAIL() << c.name << " waited for the other end of the FIFO";
    }
    std::optional<std::string> error = pending.get();
    // These cases must all fail; a call that returns quickly but succeeds is an error as well.
    ASSERT_TRUE(error) << c.name;
    if (!c.error.empty()) {
      EXPECT_EQ(*error, c.error) << c.name;
    }
  }
}

}  // namespace
