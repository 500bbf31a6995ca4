#include "shell/plugins/updater.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "shell/plugins/http_fetch.h"
#include "shell/plugins/minisign.h"
#include "shell/plugins/semver.h"
#include "src/typed_json/to_nlohmann.h"
#include "src/typed_json/typed_json.h"

namespace kobu::plugins {

namespace tj = kobu::typed_json;

std::string platform_target() {
  struct utsname u {};
  std::string arch = uname(&u) == 0 ? u.machine : "x86_64";
  if (arch == "arm64") arch = "aarch64";
  return "linux-" + arch;
}

namespace {

struct PlatformEntry {
  std::string url;
  std::string signature;
};

void decode(const tj::Value& v, PlatformEntry& p) {
  tj::Record r(v, "PlatformEntry");
  r.field("url", p.url).field("signature", p.signature);
  r.finish();
}

struct Manifest {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::map<std::string, PlatformEntry> platforms;
};

void decode(const tj::Value& v, Manifest& m) {
  tj::Record r(v, "Manifest");
  r.field("version", m.version)
      .field("notes", m.notes)
      .field("pub_date", m.pub_date)
      .field("platforms", m.platforms);
  r.finish();
}

}  // namespace

CheckOutcome read_manifest(const std::string& text, const std::string& current_version,
                           const std::string& target) {
  CheckOutcome out;
  Manifest manifest;
  tj::Value value;
  try {
    value = tj::parse(text, tj::Duplicates::last_wins);
    decode(value, manifest);
  } catch (const tj::Error& e) {
    out.error = std::string("the update manifest is not valid: ") + e.what();
    return out;
  }
  auto available = parse_semver(manifest.version);
  if (!available) {
    out.error = "the update manifest names an invalid version `" + manifest.version + "`";
    return out;
  }
  auto current = parse_semver(current_version);
  if (!current) {
    out.error = "the running version `" + current_version + "` is not a valid version";
    return out;
  }
  out.ok = true;
  if (compare_semver(*available, *current) <= 0) return out;

  auto entry = manifest.platforms.find(target);
  if (entry == manifest.platforms.end()) {
    out.ok = false;
    out.error = "the platform `" + target + "` was not found in the update manifest";
    return out;
  }
  PendingUpdate update;
  update.version = available->text();
  update.current_version = current_version;
  update.notes = manifest.notes;
  update.date = manifest.pub_date;
  update.url = entry->second.url;
  update.signature = entry->second.signature;
  update.raw_json = tj::to_nlohmann(value).dump();
  out.update = std::move(update);
  return out;
}

CheckOutcome check_for_update(const UpdaterConfig& config, const std::string& current_version,
                              const std::string& target) {
  CheckOutcome last;
  last.error = "no update endpoint is configured: the update manifest was not found";
  for (const std::string& endpoint : config.endpoints) {
    FetchResult fetched = http_get(endpoint);
    if (!fetched.transport_ok) {
      last = {};
      last.error = "network error: could not fetch the update manifest: " + fetched.error;
      continue;
    }
    if (fetched.status < 200 || fetched.status >= 300) {
      last = {};
      last.error = "Could not fetch a valid release JSON from the remote: " +
                   status_text(fetched.status);
      continue;
    }
    return read_manifest(fetched.body, current_version, target);
  }
  return last;
}

DownloadOutcome download_update(const PendingUpdate& update, const std::string& pubkey,
                                const DownloadEvents& events) {
  DownloadOutcome out;
  FetchCallbacks callbacks;
  callbacks.on_start = [&](std::optional<std::uint64_t> length) {
    if (events.started) events.started(length);
  };
  callbacks.on_chunk = [&](std::size_t n) {
    if (events.progress) events.progress(n);
  };
  FetchResult fetched = http_get(update.url, callbacks);
  if (!fetched.transport_ok) {
    out.error = "network error: could not fetch the update package: " + fetched.error;
    return out;
  }
  if (fetched.status < 200 || fetched.status >= 300) {
    out.error = "Download request failed with status: " + status_text(fetched.status);
    return out;
  }
  if (events.finished) events.finished();
  if (auto bad = verify_minisign(pubkey, update.signature, fetched.body)) {
    out.error = *bad;
    return out;
  }
  out.ok = true;
  out.package = std::move(fetched.body);
  return out;
}

std::optional<std::string> install_update(const std::string& package,
                                          const std::filesystem::path& target) {
  auto failure = [](const std::string& what) {
    return "Could not install the update: " + what + ": " + std::strerror(errno);
  };
  if (target.empty()) {
    return std::string("Could not install the update: the running executable was not found");
  }
  std::string temp = target.string() + ".update-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return failure("cannot create a file beside " + target.string());
  size_t written = 0;
  while (written < package.size()) {
    ssize_t n = ::write(fd, package.data() + written, package.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      auto error = failure("cannot write the new executable");
      ::close(fd);
      ::unlink(temp.c_str());
      return error;
    }
    written += static_cast<size_t>(n);
  }
  if (::fchmod(fd, 0755) != 0 || ::fsync(fd) != 0) {
    auto error = failure("cannot prepare the new executable");
    ::close(fd);
    ::unlink(temp.c_str());
    return error;
  }
  ::close(fd);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    auto error = failure("cannot replace " + target.string());
    ::unlink(temp.c_str());
    return error;
  }
  return std::nullopt;
}

std::filesystem::path current_executable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

}  // namespace kobu::plugins
