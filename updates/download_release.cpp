#include "updates/download_release.h"

namespace kobu::updates {

CommandOutcome download_release(const DownloadReleaseArgs& args) {
  (void)args;
  return CommandOutcome::error("Download failed: not implemented yet");
}

}  // namespace kobu::updates
