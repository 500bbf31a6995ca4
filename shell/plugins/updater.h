// The self-updater: reads the update manifest ("latest.json"), compares its version with
// the running one, downloads the package for this platform, verifies its minisign
// signature against the configured key and installs it in place of the executable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kobu::plugins {

struct UpdaterConfig {
  std::vector<std::string> endpoints;  // manifest URLs, tried in order
  std::string pubkey;                  // base64 of the minisign public-key text
  std::string install_mode = "passive";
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
  std::string package;  // the verified bytes
  std::string error;
};

// Downloads the package and verifies it; a package whose signature does not verify is
// never handed back.
DownloadOutcome download_update(const PendingUpdate& update, const std::string& pubkey,
                                const DownloadEvents& events);

// Replaces `target` with the package atomically (a new file beside it, then a rename).
std::optional<std::string> install_update(const std::string& package,
                                          const std::filesystem::path& target);

// The running executable.
std::filesystem::path current_executable();

}  // namespace kobu::plugins
