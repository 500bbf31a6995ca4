// A tiny HTTP/1.1 server on 127.0.0.1 for tests: fixed answers by path, one connection
// at a time.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// Tests fill a table of answers by path, and one background thread looks each request up in it.
// The constructor binds and listens before it starts that thread, so url() names a reachable
// address as soon as the object exists.
class LoopbackHttp {
 public:
  struct Answer {
    // Tests can pass {200, body} where an Answer is wanted, because this constructor is implicit
    // and the later arguments have defaults.
    Answer(int s = 200, std::string b = "", std::string l = "", bool announce = true)
        : status(s), body(std::move(b)), location(std::move(l)), announce_length(announce) {}
    int status;
    std::string body;
    std::string location;  // a redirect target, sent as Location
    bool announce_length;  // false: no Content-Length, the body ends when the connection does
  };

  LoopbackHttp() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname reads the choice back for url().
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(fd_, 8);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackHttp() {
    // The flag goes up first, then shutdown makes a blocked accept fail so that serve() returns.
    // Without that wake-up the join would wait for ever.
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }

  // Callable while the server runs: a second call for the same path replaces the answer from the
  // next lookup on.
  void set(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(answer);
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void serve() {
    while (!stop_) {
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buf[4096];
      // Reads up to the blank line that ends the headers; a request body is not waited for.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::read(client, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      std::string path;
      size_t sp = request.find(' ');
      // For "GET /pkg HTTP/1.1" the spaces are at 3 and 8, so this takes 8 - 3 - 1 = 4 characters
      // from index 4: "/pkg".
      if (sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
      // A path that was not set gets this 404. The match is copied under the lock, so a slow
      // client does not hold up set().
      Answer answer{404, "not here"};
      {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = answers_.find(path);
        if (it != answers_.end()) answer = it->second;
      }
      std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nConnection: close\r\n";
      if (answer.announce_length) head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
      if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
      head += "\r\n";
      std::string out = head + answer.body;
      size_t sent = 0;
      while (sent < out.size()) {
        // A client that stops reading early must not end the test with SIGPIPE.
        ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      ::close(client);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
};
