/*
 * Fetches a release over HTTP or HTTPS into the Downloads folder and answers with its size in
 * bytes. The destination is checked before any network traffic, then the address, then the
 * response status. The body is streamed into a temporary file that is synced, closed and renamed
 * over the destination, in that order, so a partial download never appears under the final name.
 * The public entry point wraps the worker function so that its error texts pass through credential
 * scrubbing.
 */
#include "updates/download_release.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include <cerrno>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "http_engine/fetch.h"
#include "http_engine/os_error.h"
#include "http_engine/reason_phrase.h"
#include "http_engine/shared_clients.h"
#include "src/request_log/credential_scrub.h"
#include "src/whatwg_url/url.h"

namespace kobu::updates {
namespace {

namespace fs = std::filesystem;

void progress(const DownloadReleaseArgs& args, std::uint64_t loaded, std::uint64_t total, int percent) {
  if (!args.on_progress) return;
  nlohmann::ordered_json m;
  m["loaded"] = loaded;
  m["total"] = total;
  m["percent"] = percent;
  try {
    args.on_progress->send(m.dump());
  } catch (...) {
    // A message that cannot be delivered never stops the download.
  }
}

// The destination must be a plain file name directly inside the Downloads folder.
bool destination_allowed(const fs::path& dest, const fs::path& downloads) {
  // A path ending in a slash has an empty file name and is refused by the next check.
  if (dest.empty() || !dest.is_absolute()) return false;
  std::string name = dest.filename().string();
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos) {
    return false;
  }
  std::error_code ec1, ec2;
  // Both sides are resolved before comparison, so symlinks and ".." in the parent cannot make a
  // different folder look equal. A file in a subfolder fails because its parent is not the folder
  // itself.
  fs::path parent = fs::weakly_canonical(dest.parent_path(), ec1);
  fs::path folder = fs::weakly_canonical(downloads, ec2);
  return !ec1 && !ec2 && parent == folder;
}

// Gives 0 when the header is absent, empty or has trailing non-digits. The value feeds only the
// progress total and is not compared with the bytes received.
std::uint64_t content_length(const http_engine::Exchange& ex) {
  for (const auto& [name, value] : ex.headers()) {
    if (strcasecmp(name.c_str(), "content-length") == 0) {
      char* end = nullptr;
      unsigned long long n = std::strtoull(value.c_str(), &end, 10);
      if (end && *end == '\0' && !value.empty()) return n;
    }
  }
  return 0;
}

// write may accept only part of the buffer: if 4096 of 10000 bytes go out, the next call starts at
// offset 4096 with 5904 left. On false, errno still holds the cause for the caller.
bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

fs::path user_downloads_dir() {
  const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (dir && *dir) return dir;
  return fs::path(g_get_home_dir()) / "Downloads";
}

CommandOutcome download_release(const DownloadReleaseArgs& args) { return download_release(args, DownloadOptions{}); }

namespace {

CommandOutcome download_unscrubbed(const DownloadReleaseArgs& args, const DownloadOptions& options) {
  const fs::path dest(args.dest_path);
  if (!destination_allowed(dest, options.downloads_dir ? *options.downloads_dir : user_downloads_dir())) {
    return CommandOutcome::error("Download failed: the file must be saved directly in the Downloads folder");
  }
  progress(args, 0, 0, 0);

  auto parsed = whatwg_url::parse(args.url);
  if (!parsed) return CommandOutcome::error("Download failed: builder error");
  const whatwg_url::Url& url = parsed.value();
  if ((url.scheme() != "http" && url.scheme() != "https") || !url.host() || url.host()->empty()) {
    return CommandOutcome::error("Download failed: builder error for url (" + url.href() + ")");
  }

  http_engine::HttpClient& client = *http_engine::direct_http_client();
  http_engine::FetchRequest request;
  request.method = "GET";
  request.url = url;
  http_engine::FetchOptions fetch_options;
  fetch_options.idle_timeout = options.idle_timeout;
  http_engine::FetchResult head = http_engine::fetch_head(client, std::move(request), fetch_options);
  switch (head.kind) {
    case http_engine::FetchResult::Kind::SendFailed:
      return CommandOutcome::error("Download failed: error sending request for url (" + head.url + ")");
    case http_engine::FetchResult::Kind::RedirectFailed:
      return CommandOutcome::error("Download failed: error following redirect for url (" + head.url + ")");
    case http_engine::FetchResult::Kind::Cancelled:
    case http_engine::FetchResult::Kind::Head:
      break;
  }
  std::shared_ptr<http_engine::Exchange> ex = head.exchange;
  long status = ex->status();
  if (status < 200 || status > 299) {
    client.abort(ex);
    std::string_view reason = http_engine::reason_phrase(static_cast<unsigned>(status));
    return CommandOutcome::error("Download failed (" + std::to_string(status) + " " +
                                 (reason.empty() ? std::string("<unknown status code>") : std::string(reason)) + ")");
  }
  const std::uint64_t expected = content_length(*ex);

  // The body goes to a file beside the destination and takes its name only when complete.
  std::string temp = args.dest_path + ".part-XXXXXX";
  // mkstemp replaces the X's inside temp, so from here temp holds the real file name.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    int err = errno;
    client.abort(ex);
    return CommandOutcome::error("Save error: " + http_engine::os_error_text(err));
  }
  // mkstemp creates the file private to its owner. The mask can only be read by setting it, so it
  // is put back at once; with a mask of 022 the file gets mode 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  // Usable only while fd is open; the failure paths after close unlink the file themselves.
  auto give_up = [&](std::string message) {
    ::close(fd);
    ::unlink(temp.c_str());
    return CommandOutcome::error(std::move(message));
  };

  std::uint64_t n = 0;
  std::string chunk;
  while (ex->take_body(chunk, std::chrono::milliseconds(250))) {
    if (chunk.empty()) continue;
    if (!write_all(fd, chunk)) {
      // errno is saved first, since the abort and the cleanup may overwrite it.
      int err = errno;
      client.abort(ex);
      return give_up("Save error: " + http_engine::os_error_text(err));
    }
    n += chunk.size();
  }
  // The loop also ends when the transfer fails, so only the result tells a complete body from a
  // broken one.
  if (ex->result() != CURLE_OK) return give_up("Download read error: error decoding response body");
  // With no stated length, 1000 received bytes are reported as 1000 of 1000. The last 5 percent
  // stands for syncing and renaming.
  progress(args, n, std::max(n, expected), 95);

  if (::fsync(fd) != 0) return give_up("Save error: " + http_engine::os_error_text(errno));
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return CommandOutcome::error("Save error: " + http_engine::os_error_text(err));
  }
  // Both names share a directory, so the rename stays on one filesystem and replaces an existing
  // file in one step.
  if (::rename(temp.c_str(), args.dest_path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return CommandOutcome::error("Save error: " + http_engine::os_error_text(err));
  }
  progress(args, n, n, 100);
  return CommandOutcome::json(std::to_string(n));
}

}  // namespace

CommandOutcome download_release(const DownloadReleaseArgs& args, const DownloadOptions& options) {
  CommandOutcome out = download_unscrubbed(args, options);
  // Error texts quote addresses: no user name or password leaves in them.
  if (!out.ok) out.text = request_log::scrub_url_credentials(out.text, args.url);
  return out;
}

}  // namespace kobu::updates
