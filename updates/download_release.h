#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/command_call.h"
#include "base/command_outcome.h"

namespace kobu::updates {

struct DownloadReleaseArgs {
  std::string url;
  std::string dest_path;
  std::shared_ptr<base::ChannelSink> on_progress;  // DownloadProgress messages
};

// Blocking; runs on a task-runtime worker. Answers the number of bytes written.
CommandOutcome download_release(const DownloadReleaseArgs& args);

struct DownloadOptions {
  // The download fails when no byte moves for this long (there is no limit on the whole).
  std::chrono::seconds idle_timeout{20};
  // The folder downloads must go to; the user's Downloads folder when not given.
  std::optional<std::filesystem::path> downloads_dir;
};
CommandOutcome download_release(const DownloadReleaseArgs& args, const DownloadOptions& options);

// The user's Downloads folder: the XDG download directory, else ~/Downloads.
std::filesystem::path user_downloads_dir();

}  // namespace kobu::updates
