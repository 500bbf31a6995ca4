#pragma once

#include <memory>
#include <string>

#include "host/command_call.h"
#include "host/command_outcome.h"

namespace kobu::updates {

struct DownloadReleaseArgs {
  std::string url;
  std::string dest_path;
  std::shared_ptr<host::ChannelSink> on_progress;  // DownloadProgress messages
};

// Blocking; runs on a task-runtime worker. Answers the number of bytes written.
CommandOutcome download_release(const DownloadReleaseArgs& args);

}  // namespace kobu::updates
