// Semantic versions as the self-updater compares them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobu::plugins {

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre;  // dot-separated pre-release identifiers
  std::string text() const;
};

// "1.2.3", "1.2.3-beta.1", "1.2.3+build"; a leading "v" is allowed. nullopt otherwise.
std::optional<SemVer> parse_semver(std::string_view text);

// Precedence: <0, 0, >0. Build metadata is ignored.
int compare_semver(const SemVer& a, const SemVer& b);

}  // namespace kobu::plugins
