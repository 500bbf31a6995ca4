/*
 * Moves the test process into network and mount namespaces of its own and starts the peers the
 * tests talk to as child processes there. enter_sandbox() has to succeed before the rest is
 * useful: it makes the work directory with the certificates, and the proxy wrapper later writes
 * its configuration into it. The directory name and the success flag are globals of the process. A
 * node server picks its port and prints it, while the proxies are told a port from free_port() and
 * are polled until they accept a connection.
 */
#include "tests/servers/test_peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#ifndef KOBU_TEST_SERVERS_DIR
#error "KOBU_TEST_SERVERS_DIR must name tests/servers"
#endif

namespace kobu::testing {
namespace {

// Set as the last step of enter_sandbox(), so a setup that failed halfway still counts as no
// sandbox.
bool g_in_sandbox = false;
// Set as soon as the directory exists, before steps that can still fail, so leave_sandbox() also
// removes what a failed setup left. Empty means there is nothing to remove.
std::string g_work_dir;

bool run_quiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A bind mount covers the target without changing the file on disk, and only this mount namespace
// and its children see it. The target must already exist.
bool bind_over(const std::string& source, const char* target) {
  return ::mount(source.c_str(), target, nullptr, MS_BIND, nullptr) == 0;
}

bool loopback_up() {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  ifreq ifr{};
  std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
  bool ok = ::ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
  // The flags read above are extended, not overwritten, so the ones already set survive.
  ifr.ifr_flags |= IFF_UP | IFF_RUNNING;
  ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
  ::close(fd);
  return ok;
}

// The steps depend on each other: the CA signs last and needs both its own key and the server's
// request. The first failure ends the chain.
bool make_certificates(const std::string& dir) {
  std::string ext = dir + "/server.ext";
  write_file(ext,
             "basicConstraints=CA:FALSE\n"
             "subjectAltName=DNS:localhost,IP:127.0.0.1,DNS:api.kobu.test,DNS:echo.kobu.test,"
             "DNS:origin.kobu.test,DNS:other.kobu.test,DNS:proxy.kobu.test\n");
  std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  return run_quiet("cd " + dir + " && openssl req -x509 " + ec +
                   " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Kobu Test CA'") &&
         run_quiet("cd " + dir + " && openssl req " + ec +
                   " -keyout server.key -out server.csr -subj '/CN=localhost'") &&
         run_quiet("cd " + dir +
                   " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
                   " -out server.pem -days 2 -extfile server.ext");
}

}  // namespace

// Without the right to make namespaces, become root of a user namespace of our own first.
bool enter_user_namespace() {
  // Both ids are read before unshare(), because inside the new namespace they have no mapping and
  // would read as the overflow id.
  uid_t uid = ::getuid();
  gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER) != 0) return false;
  // The kernel accepts a gid_map from an unprivileged process only after setgroups has been
  // denied, so this write comes before the gid_map one.
  write_file("/proc/self/setgroups", "deny");
  // One id is mapped: with uid 1000 the line is "0 1000 1", so root in here is user 1000 outside.
  write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n");
  write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n");
  return true;
}

bool enter_sandbox() {
  if (g_in_sandbox) return true;
  if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) {
    // A new user namespace gives its first process full capabilities inside it, which is why the
    // same unshare can succeed the second time.
    if (!enter_user_namespace() || ::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) return false;
  }
  // Where "/" is mounted shared, the bind mounts below would spread to the parent namespace and
  // change the machine's own files; private propagation prevents that.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (!loopback_up()) return false;

  std::string tmpl = (std::filesystem::temp_directory_path() / "kobu-engine-test-XXXXXX").string();
  // mkdtemp() replaces the six X in place, so tmpl holds the real directory name afterwards.
  if (!::mkdtemp(tmpl.data())) return false;
  g_work_dir = tmpl;
  if (!make_certificates(g_work_dir)) return false;

  std::ifstream system_bundle("/etc/ssl/certs/ca-certificates.crt", std::ios::binary);
  std::stringstream bundle;
  bundle << system_bundle.rdbuf();
  std::ifstream ca(g_work_dir + "/ca.pem");
  bundle << "\n" << ca.rdbuf();
  write_file(g_work_dir + "/bundle.crt", bundle.str());
  write_file(g_work_dir + "/hosts",
             "127.0.0.1 localhost\n::1 localhost\n"
             "127.0.0.1 api.kobu.test echo.kobu.test origin.kobu.test other.kobu.test proxy.kobu.test refused.kobu.test "
             "nocert.kobu.test\n");
  // No name server: every other name fails at once instead of being asked abroad.
  write_file(g_work_dir + "/resolv.conf", "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n");
  if (!bind_over(g_work_dir + "/bundle.crt", "/etc/ssl/certs/ca-certificates.crt")) return false;
  if (!bind_over(g_work_dir + "/hosts", "/etc/hosts")) return false;
  // The result is ignored, unlike the two above: with only loopback up, no outside name server
  // could be reached anyway.
  bind_over(g_work_dir + "/resolv.conf", "/etc/resolv.conf");
  g_in_sandbox = true;
  return true;
}

bool in_sandbox() { return g_in_sandbox; }

// CI unset, empty, "false" or "0" means a developer's machine; another value, such as "true" or
// "1", makes the missing sandbox a failure.
bool skip_without_sandbox_allowed() {
  const char* ci = std::getenv("CI");
  return !ci || !*ci || std::string(ci) == "false" || std::string(ci) == "0";
}

void leave_sandbox() {
  if (!g_work_dir.empty()) run_quiet("rm -rf '" + g_work_dir + "'");
}
const std::string& work_dir() { return g_work_dir; }
std::string server_cert() { return g_work_dir + "/server.pem"; }
std::string server_key() { return g_work_dir + "/server.key"; }

Process::Process(std::vector<std::string> argv, std::map<std::string, std::string> env, bool capture_stdout) {
  int fds[2] = {-1, -1};
  // O_CLOEXEC keeps both pipe ends out of other children started later. The copy that dup2() makes
  // as descriptor 1 does not carry the flag, so the program keeps its stdout.
  if (capture_stdout && ::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (capture_stdout) ::dup2(fds[1], 1);
    int devnull = ::open("/dev/null", O_WRONLY);
    if (!capture_stdout) ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    for (const auto& [k, v] : env) {
      // The marker value removes an inherited variable, which an empty value could not do, as that
      // leaves the variable set.
      if (v == "\x01unset") {
        ::unsetenv(k.c_str());
      } else {
        ::setenv(k.c_str(), v.c_str(), 1);
      }
    }
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  // The parent gives up its write end; if it stayed open, reads would never see end of file after
  // the child ended.
  if (capture_stdout) {
    ::close(fds[1]);
    out_ = fds[0];
  }
}

// Waiting after the signal reaps the child, so the destructor blocks until it has really ended.
Process::~Process() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
}

// Bytes after the newline stay in pending_ for the next call: from "a\nb" the first call returns
// "a" and keeps "b". A last piece without a newline is not returned here, but read_all() still
// delivers it.
std::optional<std::string> Process::read_line(std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    size_t nl = pending_.find('\n');
    if (nl != std::string::npos) {
      std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || out_ < 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the top, where the remaining time decides.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return std::nullopt;
    pending_.append(buf, static_cast<size_t>(n));
  }
}

// Starts with what read_line() had left over, then blocks until the last write end of the pipe is
// closed.
std::string Process::read_all() {
  std::string all = pending_;
  pending_.clear();
  char buf[4096];
  while (out_ >= 0) {
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) break;
    all.append(buf, static_cast<size_t>(n));
  }
  return all;
}

// Gives -1 when a signal ended the child. Clearing pid_ keeps the destructor from signalling a
// number the kernel may have reused. A child that writes more than a pipe holds needs read_all()
// first, or both sides wait for each other.
int Process::wait() {
  int status = 0;
  if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

NodeServer::NodeServer(const std::string& script, std::vector<std::string> args)
    : process_([&] {
        std::vector<std::string> argv = {"node", std::string(KOBU_TEST_SERVERS_DIR) + "/" + script};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
      }()) {
  auto line = process_.read_line();
  if (!line) throw std::runtime_error("test server " + script + " did not start");
  // From {"port":4321} the colon is at index 7, and atoi() reads 4321 and stops at the brace.
  auto at = line->find(':');
  port_ = std::atoi(line->c_str() + at + 1);
}

std::string NodeServer::url(const std::string& host) const {
  return "http://" + host + ":" + std::to_string(port_);
}

// Binding to port 0 lets the kernel choose, and getsockname() tells which port it was. Nothing
// reserves the port after the close, so the caller should use it soon.
int free_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

bool wait_for_port(int port, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    // Each attempt takes a new socket, since a socket whose connect failed cannot be reused
    // portably.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (ok) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

Tinyproxy::Tinyproxy(const std::string& user, const std::string& pass) : port_(free_port()) {
  // The port in the name keeps proxies running side by side from overwriting each other's
  // configuration.
  std::string conf = work_dir() + "/tinyproxy-" + std::to_string(port_) + ".conf";
  std::string text = "Port " + std::to_string(port_) +
                     "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 30\nMaxClients 50\nLogLevel Critical\n";
  if (!user.empty()) text += "BasicAuth " + user + " " + pass + "\n";
  write_file(conf, text);
  // With -d tinyproxy stays in the foreground, so the child held here is the proxy itself and the
  // destructor stops it.
  process_.emplace(std::vector<std::string>{"tinyproxy", "-d", "-c", conf}, std::map<std::string, std::string>{},
                   false);
  // If this throws, process_ is already a complete member and its destructor stops the child.
  if (!wait_for_port(port_)) throw std::runtime_error("tinyproxy did not start");
}

Microsocks::Microsocks(const std::string& user, const std::string& pass) : port_(free_port()) {
  process_.emplace(std::vector<std::string>{"microsocks", "-i", "127.0.0.1", "-p", std::to_string(port_), "-u", user,
                                            "-P", pass},
                   std::map<std::string, std::string>{}, false);
  if (!wait_for_port(port_)) throw std::runtime_error("microsocks did not start");
}

namespace {
// libcurl treats a return value other than the number of bytes given as a write error and aborts
// the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}
}  // namespace

std::string plain_get(const std::string& url) {
  std::string body;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  // A failed transfer is not reported: the caller gets what had arrived, possibly nothing, and
  // std::stoi in NodeServerSuite::count throws on an empty text.
  curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return body;
}

}  // namespace kobu::testing
