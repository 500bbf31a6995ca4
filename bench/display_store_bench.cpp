// What one display-store command costs when a hostile server filled every entry (50
// entries, each with 300 KB of headers and an error text as large), beside a store of 50
// bodies at their cap. Prints the file's size and the mean time of a touch, the command
// the page sends most, which rereads and rewrites the whole file.
//
//   kobu_display_store_bench [touches=20]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "src/response_display/display_commands.h"

namespace fs = std::filesystem;
using namespace kobu::response_display;

namespace {

// Fills a fresh store with 50 copies of `entry`, then prints its size and the mean time of
// `touches` touches.
bool measure(const char* what, const ResponseDisplayEntry& entry, int touches) {
  std::string pattern = (fs::temp_directory_path() / "kobu-display-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return false;
  const fs::path dir = pattern;
  const fs::path path = dir / "response_display.json";
  StoreLock lock;
  bool ok = true;
  for (int i = 0; i < 50 && ok; ++i) ok = set_response_display(&path, lock, "tab:" + std::to_string(i), entry).ok;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < touches && ok; ++i) {
    ok = touch_response_display(&path, lock, "tab:" + std::to_string(i % 50)).ok;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() /
      (touches > 0 ? touches : 1);
  if (ok) {
    std::printf("%s: %.1f MB, touch %.1f ms (mean of %d)\n", what,
                static_cast<double>(fs::file_size(path)) / 1e6, ms, touches);
  }
  fs::remove_all(dir);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int touches = argc > 1 ? std::atoi(argv[1]) : 20;

  // The largest store an ordinary answer makes: every body at its 48,000-byte cap.
  ResponseDisplayEntry ordinary;
  ordinary.response = StoredResponseInfo{200, "OK", true, 1.5, 48000, {{"content-type", "text/plain"}},
                                         std::string(48000, 'b'), "text/plain"};

  ResponseDisplayEntry hostile;
  hostile.response = StoredResponseInfo{200, "OK", true, 1.5, 2, {}, "ok", "text/plain"};
  for (int i = 0; i < 3000; ++i) hostile.response->headers["x-h-" + std::to_string(10000 + i)] = std::string(100, 's');
  hostile.error_message = std::string(300000, 'e');

  return measure("50 entries with bodies at their cap", ordinary, touches) &&
                 measure("50 entries with 300 KB of headers and of error text", hostile, touches)
             ? 0
             : 1;
}
