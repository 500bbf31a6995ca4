#include "config/permissions_url_scope.h"

#include <string>

namespace kobu::config {

bool url_scope_admits(std::string_view url) {
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"}) {
    if (url.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

const char kShellOpenRule[] = "^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+";

namespace {

bool word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// The rule above, matched against the whole address by hand: a regular-expression engine
// that backtracks recursively runs out of stack on a long address.
bool shell_open_admits(std::string_view address) {
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"}) {
    if (address.substr(0, prefix.size()) != prefix) continue;
    std::string_view rest = address.substr(prefix.size());
    // One word character, then at least one more character; "." stops at a line break.
    if (rest.size() < 2 || !word_char(rest[0])) return false;
    return rest.find_first_of("\r\n") == std::string_view::npos;
  }
  return false;
}

}  // namespace kobu::config
