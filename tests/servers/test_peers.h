// The test process's own network and mount namespace: only a loopback interface, a
// private hosts file that maps the *.kobu.test names to 127.0.0.1, and a CA bundle that
// also trusts a CA made for the run. Nothing a test sends can leave the machine.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kobu::testing {

// Enters the namespaces (call before any thread starts). false when the system refuses.
bool enter_sandbox();
bool in_sandbox();
// Where the sandbox cannot be had, peer tests are skipped on a developer's machine; on a
// build machine (CI set in the environment) they fail instead, so they are never lost
// without notice.
bool skip_without_sandbox_allowed();
// Removes the run's files.
void leave_sandbox();
// Files made for the run: the CA and a server certificate for localhost, 127.0.0.1 and
// api/echo/origin/other.kobu.test (not for nocert.kobu.test).
const std::string& work_dir();
std::string server_cert();
std::string server_key();

// A child process; stopped when the object goes away.
class Process {
 public:
  Process(std::vector<std::string> argv, std::map<std::string, std::string> env = {},
          bool capture_stdout = true);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  // The next line the child writes, or nothing after `limit`.
  std::optional<std::string> read_line(std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Waits for the child to end; its exit status.
  int wait();
  // Everything the child wrote until it ended.
  std::string read_all();

 private:
  int pid_ = -1;
  int out_ = -1;
  std::string pending_;
};

// A server script from tests/servers, started with node; reads its {"port":N} line.
class NodeServer {
 public:
  explicit NodeServer(const std::string& script, std::vector<std::string> args = {});
  int port() const { return port_; }
  std::string url(const std::string& host = "127.0.0.1") const;

 private:
  Process process_;
  int port_ = 0;
};

// A port nobody listens on right now.
int free_port();
// Waits until something accepts connections on 127.0.0.1:port.
bool wait_for_port(int port, std::chrono::milliseconds limit = std::chrono::seconds(10));

// tinyproxy on loopback, optionally with Basic credentials.
class Tinyproxy {
 public:
  explicit Tinyproxy(const std::string& basic_auth_user = "", const std::string& basic_auth_pass = "");
  int port() const { return port_; }

 private:
  int port_;
  std::optional<Process> process_;
};

// microsocks on loopback with a user name and password.
class Microsocks {
 public:
  Microsocks(const std::string& user, const std::string& pass);
  int port() const { return port_; }

 private:
  int port_;
  std::optional<Process> process_;
};

// A plain GET with libcurl, straight to the loopback (test bookkeeping only).
std::string plain_get(const std::string& url);

}  // namespace kobu::testing

// In a test body or SetUp: ends the test unless the sandbox is there.
#define KOBU_NEED_SANDBOX()                                                                  \
  do {                                                                                       \
    if (!::kobu::testing::in_sandbox()) {                                                    \
      if (::kobu::testing::skip_without_sandbox_allowed())                                   \
        GTEST_SKIP() << "needs a private network namespace";                                 \
      else                                                                                   \
        FAIL() << "no private network namespace on this build machine: peer tests cannot run"; \
    }                                                                                        \
  } while (false)
