/*
 * Hands out long-lived HTTP clients, built on first use and then shared by later sends. The direct
 * and system proxy clients are function statics, while custom proxy clients sit in a map guarded
 * by a mutex. Failing to build one of the first two aborts the program; a custom proxy failure
 * comes back as an error text.
 */
#include "http_engine/shared_clients.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "http_engine/proxy_url.h"
#include "http_engine/system_proxy.h"

namespace kobu::http_engine {
namespace {

constexpr const char* kCachePoisoned = "Custom proxy client cache lock poisoned";

std::shared_ptr<HttpClient> build_or_die(ClientSettings settings) {
  std::string error;
  auto client = HttpClient::create(std::move(settings), &error);
  // No setting of these two can be refused; failing here is a broken invariant.
  if (!client) {
    fprintf(stderr, "kobu: cannot build a shared HTTP client: %s\n", error.c_str());
    std::abort();
  }
  return client;
}

// The mutex guards both the flag and the map. Entries are not evicted, and once poisoned is set it
// stays set, so later lookups fail even for cached clients.
struct CustomClients {
  std::mutex mutex;
  bool poisoned = false;
  std::unordered_map<std::string, std::shared_ptr<HttpClient>> map;
};

CustomClients& custom_clients() {
  static CustomClients* clients = new CustomClients();
  return *clients;
}

}  // namespace

std::shared_ptr<HttpClient> direct_http_client() {
  // Held for the whole run and never destroyed, so no task outlives its client.
  static std::shared_ptr<HttpClient>* client =
      new std::shared_ptr<HttpClient>(build_or_die(ClientSettings{ClientSettings::Proxy::None, std::nullopt}));
  return *client;
}

// The proxy settings are read during the first call only; later changes to the desktop setting or
// the environment have no effect until a restart.
std::shared_ptr<HttpClient> proxy_http_client() {
  static std::shared_ptr<HttpClient>* client = new std::shared_ptr<HttpClient>(build_or_die(
      system_proxy_settings(system_proxy_candidates(read_os_proxy_entry(), [](const char* n) { return std::getenv(n); }))));
  return *client;
}

ClientResult custom_proxy_http_client(const std::string& proxy_url,
                                      const std::optional<std::string>& username,
                                      const std::optional<std::string>& password) {
  std::string key = proxy_url;
  // The separators keep neighbouring fields apart: user "ab" with password "c" and user "a" with
  // password "bc" get different keys.
  key.push_back('\0');
  key += username.value_or("");
  key.push_back('\0');
  key += password.value_or("");

  CustomClients& cache = custom_clients();
  {
    // The lock is released before a client is built, so a slow build does not hold up other sends.
    // Two callers may therefore build the same client at once.
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.poisoned) return {nullptr, kCachePoisoned};
    auto it = cache.map.find(key);
    if (it != cache.map.end()) return {it->second, {}};
  }

  std::optional<ProxyTarget> target = accept_proxy_url(proxy_url);
  if (!target) return {nullptr, "Invalid custom proxy: builder error"};
  // A separately given user name replaces both credentials of the target, with a missing password
  // becoming empty. A password without a user name is not applied.
  if (username) {
    target->username = *username;
    target->password = password.value_or("");
  }
  std::string error;
  auto client = HttpClient::create(ClientSettings{ClientSettings::Proxy::Fixed, std::move(target)}, &error);
  if (!client) return {nullptr, "Failed to build custom proxy client: " + error};

  std::lock_guard<std::mutex> lock(cache.mutex);
  if (cache.poisoned) return {nullptr, kCachePoisoned};
  try {
    auto [it, inserted] = cache.map.emplace(key, client);
    return {it->second, {}};  // another caller's client wins when it got there first
  } catch (...) {
    cache.poisoned = true;
    return {nullptr, kCachePoisoned};
  }
}

void poison_custom_proxy_clients_for_test() {
  CustomClients& cache = custom_clients();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.poisoned = true;
}

}  // namespace kobu::http_engine
