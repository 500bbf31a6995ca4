#include "config/permissions_url_scope.h"

#include <regex>
#include <string>

namespace kobu::config {

bool url_scope_admits(std::string_view url) {
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"}) {
    if (url.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

const char kShellOpenRule[] = "^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+";

bool shell_open_admits(std::string_view address) {
  static const std::regex rule(kShellOpenRule, std::regex::ECMAScript);
  // The whole address must match: "." stops at a line break.
  return std::regex_match(address.begin(), address.end(), rule);
}

}  // namespace kobu::config
