// Loopback benchmark of what a send costs, side by side against one keep-alive server:
// plain libcurl reusing one connection, the engine's inner send, and the whole command
// through the dispatcher with the request log off and on, each with one fixed URL and
// with a new URL per request; then cancels among 200 concurrent sends, and large JSON
// bodies (time and peak memory) against `curl -o /dev/null`.
//
//   kobu_engine_bench [requests=2000] [cancel-rounds=5] [bodies=1]
// (0 skips a part)
#include <curl/curl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/data_paths.h"
#include "host/dispatcher.h"
#include "host/task_runtime.h"
#include "http_engine/send_args.h"
#include "src/request_log/public_address.h"
#include "tests/servers/loopback_http_server.h"

extern char** environ;

using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// ---- plain libcurl ----

size_t keep(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// One easy handle for the whole run, so its one connection is reused throughout.
CURL* plain_handle(std::string& body) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  // The same request on the wire as the engine's: its user agent and product header.
  static curl_slist* headers = curl_slist_append(nullptr, "Kobu: Desktop-Client");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kobu-Desktop/1.0");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  return curl;
}

// ---- the command through the dispatcher ----

class Answer : public kobu::base::Responder {
 public:
  void resolve(std::string json) override { done(true, std::move(json)); }
  void reject(std::string message) override { done(false, std::move(message)); }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return done_; });
  }
  bool ok = false;
  std::string text;
  Clock::time_point at;

 private:
  void done(bool good, std::string value) {
    auto now = Clock::now();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ok = good;
      text = std::move(value);
      at = now;
      done_ = true;
    }
    // Woken after the lock is let go, as the shell's main loop is: a waiter woken under
    // it would only wait again for the lock.
    ready_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  bool done_ = false;
};

const kobu::host::CommandContext& context() {
  static kobu::host::CommandContext ctx = kobu::host::process_context();
  return ctx;
}

std::string send_args_json(const std::string& id, const std::string& url, bool log) {
  return R"({"requestId":")" + id + R"(","method":"GET","url":")" + url +
         R"(","headers":{"Accept":"application/json"},"useSystemProxy":false,"logRequest":)" +
         (log ? "true" : "false") + "}";
}

std::shared_ptr<Answer> dispatch_send(const std::string& id, const std::string& url, bool log) {
  auto answer = std::make_shared<Answer>();
  kobu::base::CommandCall call{"send_http_request", send_args_json(id, url, log), answer, nullptr};
  kobu::host::dispatch_command(call, context());
  return answer;
}

void dispatch_cancel(const std::string& id) {
  auto answer = std::make_shared<Answer>();
  kobu::base::CommandCall call{"cancel_http_request", R"({"requestId":")" + id + R"("})", answer, nullptr};
  kobu::host::dispatch_command(call, context());
}

// ---- the sequential comparison ----

enum Path { kPlain, kInner, kDispatchLogOff, kDispatchLogOn, kHandOff, kPaths };
const char* kPathNames[kPaths] = {"plain libcurl", "engine inner send", "command, log off", "command, log on",
                                  "hand-off alone"};

// CPU time of the whole process: the caller, the task workers and the server alike.
double cpu_seconds() {
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return s(ru.ru_utime) + s(ru.ru_stime);
}

struct Timing {
  double wall = 0;
  double cpu = 0;
};

struct Runner {
  std::string base;
  std::string plain_body;
  CURL* plain = nullptr;
  long counter = 0;

  std::string url(bool fresh) { return base + (fresh ? "/small?n=" + std::to_string(++counter) : "/small"); }

  Timing run(Path path, bool fresh, int n) {
    const double cpu = cpu_seconds();
    auto start = Clock::now();
    for (int i = 0; i < n; ++i) {
      std::string u = url(fresh);
      std::string id = "bench-" + std::to_string(counter) + "-" + std::to_string(i);
      switch (path) {
        case kPlain:
          plain_body.clear();
          curl_easy_setopt(plain, CURLOPT_URL, u.c_str());
          if (curl_easy_perform(plain) != CURLE_OK || plain_body != "ok") die("plain libcurl request failed");
          break;
        case kInner: {
          kobu::http_engine::SendHttpRequestArgs a;
          a.request_id = id;
          a.method = "GET";
          a.url = u;
          a.headers = {{"Accept", "application/json"}};
          kobu::CommandOutcome out = kobu::http_engine::send_http_request(a);
          if (!out.ok) die("engine request failed: " + out.text);
          break;
        }
        case kDispatchLogOff:
        case kDispatchLogOn: {
          auto answer = dispatch_send(id, u, path == kDispatchLogOn);
          answer->wait();
          if (!answer->ok) die("command failed: " + answer->text);
          break;
        }
        case kHandOff: {
          // What every command answered from a task pays besides its work: the hop to a
          // worker and the answer's wake-up of the waiting thread.
          auto answer = std::make_shared<Answer>();
          kobu::host::spawn_task([answer] { answer->resolve("null"); });
          answer->wait();
          break;
        }
        case kPaths:
          break;
      }
    }
    return Timing{seconds_since(start), cpu_seconds() - cpu};
  }
};

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

void sequential(const std::string& base, int requests) {
  constexpr int kBlock = 20;
  Runner r;
  r.base = base;
  r.plain = plain_handle(r.plain_body);
  for (int p = 0; p < kPaths; ++p) r.run(static_cast<Path>(p), false, 100);  // warm every path

  // Short blocks alternate over all paths, each round starting with another, so that a
  // change in the machine's load falls on all alike; each block's ratio is against the
  // plain block of the same round.
  for (bool fresh : {false, true}) {
    Timing total[kPaths] = {};
    std::vector<double> ratios[kPaths], per_request[kPaths];
    int round = 0;
    for (int done = 0; done < requests; done += kBlock, ++round) {
      int n = std::min(kBlock, requests - done);
      Timing t[kPaths];
      for (int k = 0; k < kPaths; ++k) {
        const int p = (k + round) % kPaths;
        t[p] = r.run(static_cast<Path>(p), fresh, n);
      }
      for (int p = 0; p < kPaths; ++p) {
        total[p].wall += t[p].wall;
        total[p].cpu += t[p].cpu;
        ratios[p].push_back(t[p].wall / t[kPlain].wall);
        per_request[p].push_back(t[p].wall * 1e6 / n);
      }
    }
    std::printf("small GETs, %s: %d per path, in blocks of %d\n", fresh ? "a new URL per request" : "one fixed URL",
                requests, kBlock);
    std::printf("  %-18s %9s %8s %21s %9s\n", "", "us/req", "ratio", "(quartiles of blocks)", "cpu ratio");
    for (int p = 0; p < kPaths; ++p) {
      std::printf("  %-18s %9.1f %8.3f       (%.3f - %.3f) %9.3f\n", kPathNames[p], quantile(per_request[p], 0.5),
                  quantile(ratios[p], 0.5), quantile(ratios[p], 0.25), quantile(ratios[p], 0.75),
                  total[p].cpu / total[kPlain].cpu);
    }
  }
  std::printf("  ratios: median of the blocks' wall time against plain libcurl; cpu ratio: the process's CPU time\n"
              "  targets: command with log on <= 1.5, inner send <= 1.10 (also with a new URL)\n");
  curl_easy_cleanup(r.plain);
}

// ---- cancels among concurrent sends ----

void concurrent_cancels(kobu::testing::LoopbackHttpServer& server, const std::string& base, int rounds) {
  constexpr int kSends = 200;
  std::vector<double> all;
  std::mt19937 random(7);
  long holds = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::shared_ptr<Answer>> answers;
    std::vector<std::string> ids;
    for (int i = 0; i < kSends; ++i) {
      ids.push_back("cancel-" + std::to_string(round) + "-" + std::to_string(i));
      answers.push_back(dispatch_send(ids.back(), base + "/hold", false));
    }
    holds += kSends;
    server.wait_for_holds(holds);
    std::vector<int> order(kSends);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<Clock::time_point> cancelled(kSends);
    std::uniform_int_distribution<int> pause(0, 3000);
    for (int i : order) {
      // At a random moment of each send's 25 ms polling period, as a user would.
      std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
      cancelled[i] = Clock::now();
      dispatch_cancel(ids[i]);
    }
    double worst = 0;
    for (int i = 0; i < kSends; ++i) {
      answers[i]->wait();
      if (answers[i]->text != "RequestCancelled") die("a cancelled send answered " + answers[i]->text);
      double ms = std::chrono::duration<double, std::milli>(answers[i]->at - cancelled[i]).count();
      worst = std::max(worst, ms);
      all.push_back(ms);
    }
    std::printf("  round %d: worst %.2f ms\n", round + 1, worst);
  }
  std::sort(all.begin(), all.end());
  std::printf("cancels among %d concurrent sends, %d rounds: median %.2f ms, worst %.2f ms (target worst <= 30 ms)\n",
              kSends, rounds, all[all.size() / 2], all.back());
}

// ---- large bodies, each in a process of its own ----

struct Run {
  double seconds = 0;
  double peak_mib = 0;    // the process's peak resident memory
  double growth_mib = 0;  // of it, what the send added (engine only)
};

// A process's peak resident memory in KiB while it runs (0 once it has ended).
std::size_t peak_kib_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6));
  }
  return 0;
}

// Runs argv; its wall time, and what it printed. Without `out`, its peak memory is read
// while it runs (the peak that wait4 reports would be the larger of ours and the child's).
Run spawn_and_measure(std::vector<std::string> args, std::string* out) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) die("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out) posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  auto start = Clock::now();
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) die("cannot start " + args[0]);
  ::close(pipe_fds[1]);
  Run r;
  int status = 0;
  if (out) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<size_t>(n));
    ::waitpid(pid, &status, 0);
  } else {
    std::size_t peak = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      peak = std::max(peak, peak_kib_of(pid));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    r.peak_mib = static_cast<double>(peak) / 1024.0;
  }
  r.seconds = seconds_since(start);
  ::close(pipe_fds[0]);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die(args[0] + " failed");
  return r;
}

std::size_t status_kib(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::stoull(line.substr(std::strlen(key) + 1));
  }
  return 0;
}

// The child: one user send of a large body through the dispatcher, log on.
int body_child(const std::string& base, const std::string& mib) {
  auto warm = dispatch_send("warm", base + "/small", true);
  warm->wait();
  std::size_t before = status_kib("VmRSS");
  auto start = Clock::now();
  auto answer = dispatch_send("body", base + "/json?mib=" + mib, true);
  answer->wait();
  double took = seconds_since(start);
  if (!answer->ok) die("body send failed: " + answer->text);
  std::printf("%.6f %zu %zu\n", took, before, status_kib("VmHWM"));
  return 0;
}

void bodies(const char* self, const std::string& base) {
  std::printf("JSON bodies (median time of 3 runs, highest peak memory; curl's time is its whole run,"
              " the command's its send):\n");
  for (int mib : {1, 10, 50}) {
    std::string url = base + "/json?mib=" + std::to_string(mib);
    spawn_and_measure({"curl", "-s", "-o", "/dev/null", url}, nullptr);  // the server makes the body once
    std::vector<Run> curl_runs, engine_runs;
    for (int i = 0; i < 3; ++i) {
      curl_runs.push_back(spawn_and_measure({"curl", "-s", "-o", "/dev/null", url}, nullptr));
      std::string out;
      spawn_and_measure({self, "--body", base, std::to_string(mib)}, &out);
      Run send;
      std::size_t before = 0, hwm = 0;
      std::sscanf(out.c_str(), "%lf %zu %zu", &send.seconds, &before, &hwm);
      send.peak_mib = static_cast<double>(hwm) / 1024.0;
      send.growth_mib = static_cast<double>(hwm - before) / 1024.0;
      engine_runs.push_back(send);
    }
    auto median_time = [](std::vector<Run> runs) {
      std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
      return runs[runs.size() / 2].seconds;
    };
    auto peak = [](const std::vector<Run>& runs, double Run::*field) {
      double m = 0;
      for (const Run& r : runs) m = std::max(m, r.*field);
      return m;
    };
    double ct = median_time(curl_runs), et = median_time(engine_runs);
    std::printf("  %2d MiB: curl %.3f s, %.1f MiB peak | command %.3f s (%.2fx curl), %.1f MiB peak, %.1f MiB"
                " added by the send (%.2fx the body)\n",
                mib, ct, peak(curl_runs, &Run::peak_mib), et, et / ct, peak(engine_runs, &Run::peak_mib),
                peak(engine_runs, &Run::growth_mib), peak(engine_runs, &Run::growth_mib) / mib);
  }
  std::printf("  targets at 50 MiB: within 4x curl's time, under 2.5x the body in memory\n");
}

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  namespace fs = std::filesystem;
  // The request log goes to a directory of the run, and the address lookup to the
  // loopback server only.
  std::string dir_template = (fs::temp_directory_path() / "kobu-bench-XXXXXX").string();
  if (!::mkdtemp(dir_template.data())) die("no temporary directory");
  const fs::path dir = dir_template;
  kobu::base::set_log_path(dir / "request_logs.jsonl");

  if (argc == 4 && std::string(argv[1]) == "--body") {
    kobu::request_log::set_egress_ip_echo_url(std::string(argv[2]) + "/ip");
    int rc = body_child(argv[2], argv[3]);
    fs::remove_all(dir);
    return rc;
  }
  int requests = argc > 1 ? std::atoi(argv[1]) : 2000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  bool with_bodies = argc > 3 ? std::atoi(argv[3]) != 0 : true;

  kobu::testing::LoopbackHttpServer server;
  std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  kobu::request_log::set_egress_ip_echo_url(base + "/ip");

  if (requests > 0) sequential(base, requests);
  if (rounds > 0) concurrent_cancels(server, base, rounds);
  if (with_bodies) bodies("/proc/self/exe", base);
  fs::remove_all(dir);
  return 0;
}
