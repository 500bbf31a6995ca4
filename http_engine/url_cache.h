// URL parsing for the engine, remembering the last few texts parsed on this thread:
// sends to the same URLs repeat, and parsing is pure. Results are shared, not copied.
#pragma once

#include <memory>
#include <string_view>

#include "src/whatwg_url/url.h"

namespace kobu::http_engine {

std::shared_ptr<const whatwg_url::ParseResult> parse_url(std::string_view text);

}  // namespace kobu::http_engine
