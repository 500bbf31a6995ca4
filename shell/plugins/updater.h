// The self-updater: reads the update manifest ("latest.json"), compares its version with
// the running one, downloads the package for this platform into a file beside the
// executable, verifies its minisign signature against the configured key (its trusted
// comment must name the manifest's version as "version:<version>") and installs it in
// place of the executable. Manifest and package come over https only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobu::plugins {

inline constexpr std::uint64_t kMaxManifestBytes = 1 << 20;
inline constexpr std::uint64_t kDefaultMaxPackageBytes = std::uint64_t{512} << 20;

struct UpdaterConfig {
  std::vector<std::string> endpoints;  // manifest URLs, tried in order
  std::string pubkey;                  // base64 of the minisign public-key text
  std::string install_mode = "passive";
  std::uint64_t max_package_bytes = kDefaultMaxPackageBytes;
  bool allow_loopback_http = false;    // test builds: plain http to this machine
};

struct PendingUpdate {
  std::string version;
  std::string current_version;
  std::optional<std::string> notes;
  std::optional<std::string> date;
  std::string url;
  std::string signature;
  std::string raw_json;  // the manifest as it was read, re-serialised
};

struct CheckOutcome {
  bool ok = false;
  std::optional<PendingUpdate> update;  // none: nothing newer
  std::string error;
};

// The manifest's platform key for this machine, e.g. "linux-x86_64".
std::string platform_target();

CheckOutcome check_for_update(const UpdaterConfig& config, const std::string& current_version,
                              const std::string& target);

// Reads one manifest text (exposed for tests).
CheckOutcome read_manifest(const std::string& text, const std::string& current_version,
                           const std::string& target);

struct DownloadEvents {
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  std::function<void(std::size_t chunk_length)> progress;
  std::function<void()> finished;
};

struct DownloadOutcome {
  bool ok = false;
  std::filesystem::path package;  // the verified package, a file beside the executable
  std::string error;
};

// The version a trusted comment names ("version:1.2.3" among its blank-separated
// fields), if any.
std::optional<std::string> signed_version(std::string_view trusted_comment);

// Streams the package into a new file beside `executable`, at most
// `config.max_package_bytes`, and verifies it there; a package that is too large or
// whose signature does not verify, or names another version, is deleted and never
// handed back.
DownloadOutcome download_update(const PendingUpdate& update, const UpdaterConfig& config,
                                const DownloadEvents& events, const std::filesystem::path& executable);

// Replaces `target` with the downloaded package by renaming it there (the package lies
// beside `target`, so the swap is atomic).
std::optional<std::string> install_update(const std::filesystem::path& package,
                                          const std::filesystem::path& target);

// Deletes a downloaded package that will not be installed.
void discard_package(const std::filesystem::path& package);

// The running executable.
std::filesystem::path current_executable();

}  // namespace kobu::plugins
