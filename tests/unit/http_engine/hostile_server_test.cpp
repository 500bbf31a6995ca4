// Sends against servers that misbehave the way a user's API can: failures inside the
// transfer, bodies without end, and bursts beyond what the descriptor limit allows.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include "http_engine/http_client.h"
#include "http_engine/send_with_client.h"
#include "http_engine/shared_clients.h"
#include "tests/servers/node_server_suite.h"
#include "tests/unit/http_engine/send_support.h"
#include "updates/download_release.h"

namespace kobu::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kMiB = 1024 * 1024;

int open_descriptors() {
  int n = 0;
  DIR* dir = ::opendir("/proc/self/fd");
  while (dirent* e = ::readdir(dir)) n += e->d_name[0] != '.';
  ::closedir(dir);
  return n - 1;  // the directory's own
}

// A line of /proc/self/status in bytes ("VmHWM", "VmRSS").
std::size_t status_bytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stoull(line.substr(key.size() + 1)) * 1024;
  }
  return 0;
}

void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

class HostileServer : public NodeServerSuite {
 protected:
  void TearDown() override { http_engine::set_response_body_limit_for_test(0); }
};

TEST_F(HostileServer, FailureInsideTheTransferLeavesTheClientSound) {
  http_engine::fail_next_body_for_test();
  Sent failed = send(get_args(url("/echo")));
  EXPECT_EQ(failed.error, "NetworkError: out of memory while reading the response");

  // Every slot the client hands out afterwards works, the one in doubt never among them.
  std::vector<std::future<Sent>> after;
  for (int i = 0; i < 8; ++i) after.push_back(start_send(get_args(url("/delay?ms=30"))));
  for (auto& f : after) {
    Sent s = f.get();
    EXPECT_TRUE(s.ok) << s.error;
  }
}

TEST_F(HostileServer, BodiesBeyondTheLimitEndTheSend) {
  http_engine::set_response_body_limit_for_test(1 * kMiB);
  const std::string over = "NetworkError: response body exceeds 1 MiB";
  struct Case { std::string path; std::string method; std::string error; };
  for (const Case& c : std::vector<Case>{
           {"/download?size=1048576", "GET", ""},  // exactly the limit
           {"/download?size=1048577", "GET", over},  // declared one byte too long
           {"/download?size=1048577&nolength", "GET", over},  // found out while reading
           {"/endless", "GET", over},
           // Declared far too long and never sent: ends at the head, not at the time-out.
           {"/long?announce=5000000000", "GET", over},
           {"/long?announce=5000000000", "HEAD", ""},  // a HEAD answer has no body
       }) {
    auto a = get_args(url(c.path));
    a.method = c.method;
    auto t0 = Clock::now();
    Sent s = send(a);
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5)) << c.path;
    if (c.error.empty()) {
      ASSERT_TRUE(s.ok) << c.path << ": " << s.error;
      if (c.method == "GET") EXPECT_EQ(s.record["sizeBytes"], 1048576u) << c.path;
    } else {
      EXPECT_EQ(s.error, c.error) << c.path;
    }
    Sent next = send(get_args(url("/echo")));
    EXPECT_TRUE(next.ok) << "after " << c.path << ": " << next.error;
  }
}

TEST_F(HostileServer, EndlessBodyStopsAtTheLimitWithBoundedMemory) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's own memory hides the send's";
#endif
  http_engine::set_response_body_limit_for_test(32 * kMiB);
  reset_peak_memory();
  const std::size_t before = status_bytes("VmRSS");
  Sent s = send(get_args(url("/endless")));
  const std::size_t peak = status_bytes("VmHWM");
  EXPECT_EQ(s.error, "NetworkError: response body exceeds 32 MiB");
  ASSERT_GT(peak, 0u);
  EXPECT_LT(peak - before, 32 * kMiB * 5 / 2) << "grew by " << (peak - before) / kMiB << " MiB";
}

TEST_F(HostileServer, DownloadsStayUnboundedByTheSendLimit) {
  http_engine::set_response_body_limit_for_test(1 * kMiB);
  namespace fs = std::filesystem;
  fs::path dir = fs::path(work_dir()) / "hostile-downloads";
  fs::create_directories(dir);
  updates::DownloadReleaseArgs a;
  a.url = url("/download?size=3000000&nolength");
  a.dest_path = (dir / "big.bin").string();
  updates::DownloadOptions options;
  options.downloads_dir = dir;
  CommandOutcome out = updates::download_release(a, options);
  ASSERT_TRUE(out.ok) << out.text;
  EXPECT_EQ(out.text, "3000000");
  EXPECT_EQ(fs::file_size(dir / "big.bin"), 3000000u);
}

TEST_F(HostileServer, BurstBeyondTheDescriptorLimitWaitsAndLeavesNothingOpen) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit lowered = saved;
  lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 1024);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

  // The client's idle slots are filled first, so what the burst leaves is easy to see.
  auto burst = [&](int n, const std::string& path) {
    std::vector<std::future<Sent>> sends;
    for (int i = 0; i < n; ++i) sends.push_back(start_send(get_args(url(path))));
    int failed = 0;
    std::string first_error;
    for (auto& f : sends) {
      Sent s = f.get();
      if (!s.ok && failed++ == 0) first_error = s.error;
    }
    return std::make_pair(failed, first_error);
  };
  ASSERT_EQ(burst(8, "/delay?ms=20").first, 0);
  const int baseline = open_descriptors();

  auto t0 = Clock::now();
  auto [failed, error] = burst(1000, "/delay?ms=100");
  auto took = Clock::now() - t0;
  EXPECT_EQ(failed, 0) << error;
  EXPECT_LT(took, std::chrono::seconds(15));
  EXPECT_LE(open_descriptors(), baseline);
  EXPECT_LE(http_engine::direct_http_client()->idle_slots(), http_engine::kMaxIdleSlots);

  // The process can still open files.
  std::ofstream probe(std::filesystem::path(work_dir()) / "after-burst.txt");
  EXPECT_TRUE(probe.good());
  ::setrlimit(RLIMIT_NOFILE, &saved);
}

}  // namespace
}  // namespace kobu::testing
