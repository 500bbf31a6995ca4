/*
 * Cuts user names and passwords out of addresses by position, without parsing or normalising the
 * URL. url_without_credentials treats its argument as one address, the one-argument
 * scrub_url_credentials finds addresses in running text, and the two-argument form first replaces
 * copies of a known URL and then runs the text scan over the result.
 */
#include "src/request_log/credential_scrub.h"

namespace kobu::request_log {

namespace {

bool scheme_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Where the authority that starts at `from` ends. Special schemes also end it at a
// backslash.
std::size_t authority_end(std::string_view text, std::size_t from, bool stop_at_space) {
  std::size_t i = from;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '/' || c == '\\' || c == '?' || c == '#') break;
    if (stop_at_space && space(c)) break;
    ++i;
  }
  return i;
}

}  // namespace

std::string url_without_credentials(std::string_view url) {
  const std::size_t scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::string(url);
  const std::size_t authority = scheme_end + 3;
  const std::size_t end = authority_end(url, authority, false);
  const std::size_t at = url.substr(authority, end - authority).rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, authority)) + std::string(url.substr(authority + at + 1));
}

std::string scrub_url_credentials(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  std::size_t pos = 0;
  while ((pos = text.find("://", pos)) != std::string_view::npos) {
    std::size_t start = pos;
    while (start > 0 && scheme_char(text[start - 1])) --start;
    while (start < pos && !letter(text[start])) ++start;  // a scheme starts with a letter
    const std::size_t authority = pos + 3;
    if (start == pos) {
      pos = authority;
      continue;
    }
    const std::size_t end = authority_end(text, authority, true);
    const std::size_t at = text.substr(authority, end - authority).rfind('@');
    if (at != std::string_view::npos) {
      out.append(text.substr(copied, authority - copied));
      copied = authority + at + 1;
    }
    // Goes on at the end of the authority, so an address quoted in the query is looked at as well.
    pos = end;
  }
  out.append(text.substr(copied));
  return out;
}

std::string scrub_url_credentials(std::string_view text, std::string_view url) {
  // An empty url would match again and again without moving copied forward, and the loop below
  // would not end.
  if (url.empty()) return scrub_url_credentials(text);
  // A space in a password shows why the verbatim pass is needed: the text scan ends the address at
  // the space and would not reach the @.
  const std::string bare = url_without_credentials(url);
  std::string replaced;
  std::size_t copied = 0;
  for (std::size_t pos = text.find(url); pos != std::string_view::npos; pos = text.find(url, copied)) {
    replaced.append(text.substr(copied, pos - copied));
    replaced += bare;
    copied = pos + url.size();
  }
  replaced.append(text.substr(copied));
  return scrub_url_credentials(replaced);
}

}  // namespace kobu::request_log
