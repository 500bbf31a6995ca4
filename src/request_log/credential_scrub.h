// Removing user names and passwords from addresses, wherever they appear: a request's URL
// in the log, and every URL that an error text quotes before it is logged, answered to
// the page or reported.
#pragma once

#include <string>
#include <string_view>

namespace kobu::request_log {

// The URL with any user name and password taken out of its authority (everything up to
// the last "@" before the path, query or fragment). Everything else stays as written.
std::string url_without_credentials(std::string_view url);

// `text` with url_without_credentials applied to every "scheme://" address in it; in
// running text an address also ends at white space.
std::string scrub_url_credentials(std::string_view text);

// The same, after every verbatim copy of `url` (the address as the caller gave it, which
// may hold characters that end an address in running text) was replaced by its form
// without credentials.
std::string scrub_url_credentials(std::string_view text, std::string_view url);

}  // namespace kobu::request_log
