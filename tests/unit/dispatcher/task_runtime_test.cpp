#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "host/task_runtime.h"

using namespace std::chrono_literals;

// A task that waits for a later one must not hold it back, and the caller never waits.
TEST(TaskRuntime, TasksRunAtOnceBesideEachOther) {
  std::mutex m;
  std::condition_variable cv;
  int stage = 0;
  bool first_finished = false;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 3; ++round) {
    stage = 0;
    first_finished = false;
    kobu::host::spawn_task([&] {
      std::unique_lock<std::mutex> lock(m);
      cv.wait_for(lock, 5s, [&] { return stage == 1; });
      first_finished = stage == 1;
      stage = 2;
      cv.notify_all();
    });
    kobu::host::spawn_task([&] {
      std::lock_guard<std::mutex> lock(m);
      stage = 1;
      cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, 5s, [&] { return stage == 2; }));
    EXPECT_TRUE(first_finished) << round;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST(TaskRuntime, ThrowingTaskLeavesTheRuntimeWorking) {
  kobu::host::spawn_task([] { throw std::runtime_error("boom"); });
  std::mutex m;
  std::condition_variable cv;
  bool ran = false;
  kobu::host::spawn_task([&] {
    std::lock_guard<std::mutex> lock(m);
    ran = true;
    cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(m);
  EXPECT_TRUE(cv.wait_for(lock, 5s, [&] { return ran; }));
}
