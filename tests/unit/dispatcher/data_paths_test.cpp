/*
 * Checks the process-wide log and store paths, and the helpers that read, append to and replace
 * private files when something else already sits under the expected name. The file tests each work
 * in a new temporary directory and remove it at the end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "base/data_paths.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace kobu::base;
using kobu::test_support::make_temp_dir;
using kobu::test_support::read_file;

// The paths last as long as the process, so this test needs to be the first to set them and cannot
// pass twice in one run.
TEST(DataPaths, SetOnceFirstWins) {
  ASSERT_EQ(log_path(), nullptr);
  ASSERT_EQ(store_path(), nullptr);
  EXPECT_TRUE(set_log_path("/first/request_logs.jsonl"));
  EXPECT_FALSE(set_log_path("/second/request_logs.jsonl"));
  ASSERT_NE(log_path(), nullptr);
  EXPECT_EQ(*log_path(), "/first/request_logs.jsonl");
  EXPECT_EQ(store_path(), nullptr);
  EXPECT_TRUE(set_store_path("/first/response_display.json"));
  EXPECT_EQ(*store_path(), "/first/response_display.json");
}

TEST(DataPaths, PlantedLinkIsNeitherReadNorAppendedThrough) {
  const fs::path dir = make_temp_dir("kobu-paths-");
  ASSERT_FALSE(dir.empty());
  const fs::path target = dir / "target";
  const fs::path planted = dir / "kobu-request_logs.jsonl";
  std::ofstream(target) << "secret";
  fs::create_symlink(target, planted);
  EXPECT_FALSE(read_private_file(planted).has_value());
  EXPECT_FALSE(append_private_file(planted, "line\n"));
  // read_file() follows links, so this looks at the target itself and shows that the refused
  // append added nothing.
  EXPECT_EQ(read_file(target), "secret");
  // Replacing puts a new file where the link was; writing through the link would leave it in place
  // and fail the next check.
  EXPECT_TRUE(replace_private_file(planted, "fresh"));
  EXPECT_FALSE(fs::is_symlink(planted));
  EXPECT_EQ(read_private_file(planted), std::optional<std::string>("fresh"));
  fs::remove_all(dir);
}

// Other things planted under a fixed name: a file of another user is neither read nor
// appended to, and a FIFO is refused at once instead of holding the caller.
TEST(DataPaths, PlantedFifoAndForeignFileAreRefused) {
  const fs::path dir = make_temp_dir("kobu-paths-");
  ASSERT_FALSE(dir.empty());

  const fs::path fifo = dir / "kobu-response_display.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  for (const bool append : {false, true}) {
    // Opening a FIFO normally blocks until the other end is opened, so the call runs on a thread
    // of its own and the test can give up waiting.
    auto done = std::async(std::launch::async, [&] {
      return append ? append_private_file(fifo, "line\n") : read_private_file(fifo).has_value();
    });
    // The future from std::async waits for its thread in the destructor, so without opening the
    // other end here a blocked call would hang the program instead of failing the test.
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // Release the blocked open before failing.
      const int fd = ::open(fifo.c_str(), (append ? O_RDONLY : O_WRONLY) | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      ADD_FAILURE() << "open of a FIFO waited for its peer (append: " << append << ")";
    }
    EXPECT_FALSE(done.get()) << "append: " << append;
  }

  // Giving a file to another user needs root, so this part runs only then.
  if (::geteuid() == 0) {
    const fs::path foreign = dir / "kobu-request_logs.jsonl";
    std::ofstream(foreign) << "theirs\n";
    // The mode lets everyone read and write, which leaves the foreign owner as the ground for
    // refusal.
    ASSERT_EQ(::chmod(foreign.c_str(), 0666), 0);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(read_private_file(foreign).has_value());
    EXPECT_FALSE(append_private_file(foreign, "mine\n"));
    EXPECT_EQ(read_file(foreign), "theirs\n");
  }
  fs::remove_all(dir);
}
