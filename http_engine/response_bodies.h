// Bodies of answers that the page reads from the app's own address instead of inside
// the reply: a reply text escapes and copies a large body several times on its way to
// the page, a read of the address streams it. Each is held under a random path, handed
// out once, and only the last few unread ones are kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kobu::http_engine {

inline constexpr std::string_view kResponseBodyPath = "/__response-body/";
inline constexpr std::size_t kHeldResponseBodies = 4;

// Holds `body` and answers the path it is read from ("/__response-body/<token>").
std::string hold_response_body(std::string body);

// The body held under `path`, once; nothing for a path never handed out or already read.
std::optional<std::string> take_response_body(std::string_view path);

}  // namespace kobu::http_engine
