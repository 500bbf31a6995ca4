// Loopback benchmark of the engine's send operation against a plain libcurl loop that
// reuses one connection, and of the cancel latency during a delayed head.
//
//   kobu_engine_bench [requests=2000] [cancels=200]
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "http_engine/send_args.h"
#include "tests/servers/loopback_http_server.h"

using Clock = std::chrono::steady_clock;

namespace {

size_t keep(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// One easy handle for the whole run, so its one connection is reused throughout.
CURL* plain_handle(const std::string& url, std::string& body) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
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

double plain_libcurl(CURL* curl, std::string& body, int n) {
  auto start = Clock::now();
  for (int i = 0; i < n; ++i) {
    body.clear();
    if (curl_easy_perform(curl) != CURLE_OK || body != "ok") {
      std::fprintf(stderr, "plain libcurl request %d failed\n", i);
      std::exit(1);
    }
  }
  return seconds_since(start);
}

double engine(const std::string& url, int n) {
  kobu::http_engine::SendHttpRequestArgs a;
  a.method = "GET";
  a.url = url;
  auto start = Clock::now();
  for (int i = 0; i < n; ++i) {
    a.request_id = "bench-" + std::to_string(i);
    kobu::CommandOutcome out = kobu::http_engine::send_http_request(a);
    if (!out.ok) {
      std::fprintf(stderr, "engine request %d failed: %s\n", i, out.text.c_str());
      std::exit(1);
    }
  }
  return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
  int requests = argc > 1 ? std::atoi(argv[1]) : 2000;
  int cancels = argc > 2 ? std::atoi(argv[2]) : 200;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  kobu::testing::LoopbackHttpServer server;
  std::string base = "http://127.0.0.1:" + std::to_string(server.port());

  // Warm both paths (connection set up, shared client built), then alternate blocks of
  // 100 so that a change in the machine's load falls on both alike. The median of the
  // blocks' ratios is printed beside the ratio of the totals, as it shrugs off a block
  // that another process on the machine slowed down.
  std::string plain_body;
  CURL* plain = plain_handle(base + "/small", plain_body);
  engine(base + "/small", 50);
  plain_libcurl(plain, plain_body, 50);
  double engine_s = 0, curl_s = 0;
  std::vector<double> block_ratios;
  for (int done = 0; done < requests; done += 100) {
    int n = std::min(100, requests - done);
    double e = engine(base + "/small", n);
    double c = plain_libcurl(plain, plain_body, n);
    engine_s += e;
    curl_s += c;
    block_ratios.push_back(e / c);
  }
  curl_easy_cleanup(plain);
  std::sort(block_ratios.begin(), block_ratios.end());
  std::printf("sequential small GETs: %d (each way)\n", requests);
  std::printf("  engine send:   %.3f s (%.1f us/request)\n", engine_s, engine_s * 1e6 / requests);
  std::printf("  plain libcurl: %.3f s (%.1f us/request)\n", curl_s, curl_s * 1e6 / requests);
  std::printf("  ratio engine/libcurl: %.3f total, %.3f median of blocks (target <= 1.10)\n", engine_s / curl_s,
              block_ratios[block_ratios.size() / 2]);

  std::vector<double> latencies;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> jitter(0, 50000);
  kobu::http_engine::SendHttpRequestArgs hold;
  hold.method = "GET";
  hold.url = base + "/hold";
  for (int i = 0; i < cancels; ++i) {
    hold.request_id = "bench-cancel-" + std::to_string(i);
    auto reg = std::make_shared<kobu::http_engine::ArrivalRegistration>(
        kobu::http_engine::register_send_on_arrival(hold.request_id));
    auto pending = std::async(std::launch::async,
                              [&hold, reg] { return kobu::http_engine::send_http_request(hold, std::move(*reg)); });
    server.wait_for_holds(i + 1);
    // Cancel at a random moment of the 25 ms polling period, as a user would.
    std::this_thread::sleep_for(std::chrono::microseconds(jitter(random)));
    auto t0 = Clock::now();
    kobu::http_engine::cancel_http_request(hold.request_id);
    kobu::CommandOutcome out = pending.get();
    latencies.push_back(seconds_since(t0) * 1000.0);
    if (out.text != "RequestCancelled") {
      std::fprintf(stderr, "cancel %d answered %s\n", i, out.text.c_str());
      return 1;
    }
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("cancels during a delayed head: %d\n", cancels);
  std::printf("  median %.2f ms, worst %.2f ms (target worst <= 30 ms)\n", latencies[latencies.size() / 2],
              latencies.back());
  return 0;
}
