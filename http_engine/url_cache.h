// URL parsing for the engine, remembering the last few texts parsed on this thread:
// sends to the same URLs repeat, and parsing is pure. Results are shared, not copied.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "src/whatwg_url/url.h"

namespace kobu::http_engine {

std::shared_ptr<const whatwg_url::ParseResult> parse_url(std::string_view text);

// Where the authority of an http(s) URL text ends, when the text is plain enough (visible
// ASCII, a path starting with a single "/") that what follows reads the same relative to
// any URL of that authority; nothing otherwise.
std::optional<std::size_t> plain_authority_end(std::string_view text);

}  // namespace kobu::http_engine
