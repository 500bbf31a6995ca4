// A small keep-alive HTTP/1.1 server on 127.0.0.1 for the benchmark: "/hold" never
// answers (a head that does not come), every other path answers a short 200.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace kobu::testing {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  int port() const { return port_; }
  // Blocks until `n` requests for /hold have arrived in total.
  void wait_for_holds(long n);

 private:
  void serve(int fd);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable held_;
  long holds_ = 0;
  std::vector<std::thread> workers_;
};

}  // namespace kobu::testing
