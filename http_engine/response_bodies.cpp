#include "http_engine/response_bodies.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include "base/random_token.h"

namespace kobu::http_engine {
namespace {

struct Held {
  std::string path;
  std::string body;
};

std::mutex g_lock;
std::deque<Held> g_held;

}  // namespace

std::string hold_response_body(std::string body) {
  std::string path = std::string(kResponseBodyPath) + base::random_hex_token();
  std::deque<Held> dropped;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    g_held.push_back({path, std::move(body)});
    // A page that never reads its bodies (reloaded, or cancelled late) keeps no more than these.
    while (g_held.size() > kHeldResponseBodies) {
      dropped.push_back(std::move(g_held.front()));
      g_held.pop_front();
    }
  }
  return path;
}

std::optional<std::string> take_response_body(std::string_view path) {
  std::lock_guard<std::mutex> lock(g_lock);
  for (auto it = g_held.begin(); it != g_held.end(); ++it) {
    if (it->path != path) continue;
    std::string body = std::move(it->body);
    g_held.erase(it);
    return body;
  }
  return std::nullopt;
}

}  // namespace kobu::http_engine
