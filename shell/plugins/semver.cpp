/*
 * Parses, prints and orders semantic versions. parse_semver peels the text from the outside in:
 * leading v, build part, pre-release part, then the three core numbers, and gives up at the first
 * piece that does not fit. compare_semver relies on what the parser lets through, above all that
 * numeric identifiers carry no leading zeros. Build metadata is checked and then dropped, so
 * neither text() nor the comparison sees it.
 */
#include "shell/plugins/semver.h"

#include <charconv>

namespace kobu::plugins {

namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Gives none for an empty part, a sign, a leading zero ("01") or a value beyond 64 bits; "0" alone
// passes.
std::optional<std::uint64_t> number(std::string_view s) {
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// Keeps empty parts, so "1..2" gives "1", "" and "2" and the callers can refuse it. The views
// point into the caller's text.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  while (true) {
    size_t next = s.find(sep, pos);
    parts.push_back(s.substr(pos, next == std::string_view::npos ? next : next - pos));
    if (next == std::string_view::npos) break;
    pos = next + 1;
  }
  return parts;
}

bool identifier_ok(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string SemVer::text() const {
  std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  for (size_t i = 0; i < pre.size(); ++i) out += (i == 0 ? "-" : ".") + pre[i];
  return out;
}

std::optional<SemVer> parse_semver(std::string_view text) {
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.remove_prefix(1);
  // The build part goes first because it may hold a dash: in "1.2.3+a-b" the dash starts no
  // pre-release.
  if (size_t plus = text.find('+'); plus != std::string_view::npos) {
    for (auto id : split(text.substr(plus + 1), '.')) {
      if (!identifier_ok(id)) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  std::string_view core = text, pre;
  if (size_t dash = text.find('-'); dash != std::string_view::npos) {
    core = text.substr(0, dash);
    pre = text.substr(dash + 1);
    if (pre.empty()) return std::nullopt;
  }
  auto nums = split(core, '.');
  if (nums.size() != 3) return std::nullopt;
  SemVer v;
  auto a = number(nums[0]), b = number(nums[1]), c = number(nums[2]);
  if (!a || !b || !c) return std::nullopt;
  v.major = *a;
  v.minor = *b;
  v.patch = *c;
  if (!pre.empty()) {
    for (auto id : split(pre, '.')) {
      if (!identifier_ok(id) || (all_digits(id) && id.size() > 1 && id[0] == '0')) {
        return std::nullopt;
      }
      v.pre.emplace_back(id);
    }
  }
  return v;
}

int compare_semver(const SemVer& a, const SemVer& b) {
  auto cmp = [](std::uint64_t x, std::uint64_t y) { return x < y ? -1 : x > y ? 1 : 0; };
  if (int c = cmp(a.major, b.major)) return c;
  if (int c = cmp(a.minor, b.minor)) return c;
  if (int c = cmp(a.patch, b.patch)) return c;
  // A pre-release ranks below the release itself.
  if (a.pre.empty() || b.pre.empty()) return a.pre.empty() == b.pre.empty() ? 0 : a.pre.empty() ? 1 : -1;
  for (size_t i = 0; i < a.pre.size() && i < b.pre.size(); ++i) {
    const std::string &x = a.pre[i], &y = b.pre[i];
    bool xn = all_digits(x), yn = all_digits(y);
    if (xn && yn) {
      // Without leading zeros the longer number is the larger, so "9" ranks below "10" and no
      // count of digits can overflow.
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (int c = x.compare(y)) return c < 0 ? -1 : 1;
    } else if (xn != yn) {
      return xn ? -1 : 1;
    } else if (int c = x.compare(y)) {
      return c < 0 ? -1 : 1;
    }
  }
  // The shared identifiers are all equal, so the longer list wins: "1.0.0-beta" ranks below
  // "1.0.0-beta.1".
  return cmp(a.pre.size(), b.pre.size());
}

}  // namespace kobu::plugins
