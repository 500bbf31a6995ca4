#include "tests/servers/loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace kobu::testing {

LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener_, 256);
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  ::pipe2(wake_, O_CLOEXEC);
  loop_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  char c = 0;
  (void)::write(wake_[1], &c, 1);
  loop_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void LoopbackHttpServer::wait_for_holds(long n) {
  std::unique_lock<std::mutex> lock(mutex_);
  held_.wait(lock, [&] { return holds_ >= n; });
}

void LoopbackHttpServer::run() {
  std::map<int, std::string> connections;
  std::vector<pollfd> fds;
  for (;;) {
    fds.clear();
    fds.push_back({wake_[0], POLLIN, 0});
    fds.push_back({listener_, POLLIN, 0});
    for (const auto& [fd, buffer] : connections) fds.push_back({fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        connections[fd];
      }
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      auto it = connections.find(fds[i].fd);
      if (!serve(it->first, it->second)) {
        ::close(it->first);
        connections.erase(it);
      }
    }
  }
  for (const auto& [fd, buffer] : connections) ::close(fd);
}

namespace {

bool buffer_starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// An array of small records with some escapes and non-ASCII text, about `mib` MiB long.
std::string json_answer(long mib) {
  const size_t size = static_cast<size_t>(mib) * 1024 * 1024;
  std::string body = "[";
  for (long i = 0; body.size() + 128 < size; ++i) {
    if (i) body += ',';
    body += "{\"id\":" + std::to_string(i) + ",\"name\":\"caf\xC3\xA9 \\\"" + std::to_string(i % 97) +
            "\\\"\",\"tags\":[\"a\",\"b\"],\"ok\":true}";
  }
  body += ']';
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

}  // namespace

bool LoopbackHttpServer::serve(int fd, std::string& buffer) {
  static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";
  static const char kIp[] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 11\r\n\r\n203.0.113.7";
  char chunk[8192];
  ssize_t n = ::read(fd, chunk, sizeof chunk);
  if (n <= 0) return false;
  buffer.append(chunk, static_cast<size_t>(n));
  size_t end;
  while ((end = buffer.find("\r\n\r\n")) != std::string::npos) {
    bool hold = buffer.compare(0, 10, "GET /hold ") == 0;
    size_t space = buffer.find(' ');
    std::string buffer_target = buffer.substr(space + 1, buffer.find(' ', space + 1) - space - 1);
    buffer.erase(0, end + 4);
    if (hold) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++holds_;
      }
      held_.notify_all();
      continue;  // never answered; the client gives up and closes
    }
    if (buffer_starts(buffer_target, "/ip")) {
      if (!write_all(fd, kIp, sizeof kIp - 1)) return false;
    } else if (buffer_starts(buffer_target, "/json?mib=")) {
      long mib = std::atol(buffer_target.c_str() + 10);
      auto it = json_answers_.find(mib);
      if (it == json_answers_.end()) it = json_answers_.emplace(mib, json_answer(mib)).first;
      if (!write_all(fd, it->second.data(), it->second.size())) return false;
    } else if (!write_all(fd, kAnswer, sizeof kAnswer - 1)) {
      return false;
    }
  }
  return true;
}

}  // namespace kobu::testing
