// JSON string writing for the response record, fast on large bodies: the size of the
// result is counted first, so the record is written once into a buffer made for it; bytes
// are looked at eight at a time, clean runs copied whole and each escape written from a
// table. The bytes written are those of typed_json::append_json_string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kobu::http_engine {

// Bytes write_json_text writes for `text`, quotation marks included.
std::size_t json_text_size(std::string_view text);
inline constexpr std::size_t kJsonTextSlack = 8;
// Writes `text` (well-formed UTF-8) as a JSON string at `out`, which has room for
// json_text_size(text) + kJsonTextSlack bytes; answers the end of what was written.
// Bytes past the end may be overwritten, up to the slack.
char* write_json_text(char* out, std::string_view text);

}  // namespace kobu::http_engine
