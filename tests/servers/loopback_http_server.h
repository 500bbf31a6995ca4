// A small keep-alive HTTP/1.1 server on 127.0.0.1 for the benchmark: "/hold" never
// answers (a head that does not come), "/ip" answers a public address as an address echo
// would, "/json?mib=N" a JSON body of N MiB with its length, every other path a short 200.
// One thread serves every connection, so clients compared against each other meet the
// same server.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace kobu::testing {

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  int port() const { return port_; }
  // Blocks until `n` requests for /hold have arrived in total.
  void wait_for_holds(long n);

 private:
  void run();
  // Answers the complete requests in the connection's buffer; false when it closed.
  bool serve(int fd, std::string& buffer);

  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::map<long, std::string> json_answers_;  // by size in MiB, made on first use
  std::thread loop_;
  std::mutex mutex_;
  std::condition_variable held_;
  long holds_ = 0;
};

}  // namespace kobu::testing
