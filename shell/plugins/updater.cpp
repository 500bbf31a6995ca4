/*
 * Finds, fetches, verifies and installs a newer release. check_for_update fetches a manifest and
 * read_manifest turns it into a PendingUpdate; download_update writes that package to a temporary
 * file and returns its path once signature and version match; install_update then renames it over
 * the executable, or discard_package deletes it. The normalised version text set by read_manifest
 * links the two halves, since download_update compares it with the signed one. Failures travel as
 * error texts.
 */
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
  // ok without an update means nothing newer. This comes before the platform lookup, so a manifest
  // that lacks this platform is an error only when its version is newer.
  if (compare_semver(*available, *current) <= 0) return out;

  auto entry = manifest.platforms.find(target);
  if (entry == manifest.platforms.end()) {
    out.ok = false;
    out.error = "the platform `" + target + "` was not found in the update manifest";
    return out;
  }
  PendingUpdate update;
  // text() drops a leading v and the build part: "v1.3.0+7" becomes "1.3.0", the form
  // download_update compares with.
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
    // Clears the text left by the endpoint before, so the error returned at the end is that of the
    // last endpoint tried.
    last = {};
    if (!fetch_address_allowed(endpoint, config.allow_loopback_http)) {
      last.error = "Refusing the update manifest at " + endpoint + ": only https addresses are allowed";
      continue;
    }
    FetchResult fetched = http_get(endpoint, {}, {kMaxManifestBytes, config.allow_loopback_http});
    if (fetched.too_large) {
      last.error = "Refusing the update manifest at " + endpoint + ": it is larger than " +
                   std::to_string(kMaxManifestBytes) + " bytes";
      continue;
    }
    if (!fetched.transport_ok) {
      last.error = "network error: could not fetch the update manifest: " + fetched.error;
      continue;
    }
    if (fetched.status < 200 || fetched.status >= 300) {
      last.error = "Could not fetch a valid release JSON from the remote: " +
                   status_text(fetched.status);
      continue;
    }
    // The first endpoint that delivers a body with a 2xx status decides: a manifest that turns out
    // invalid does not lead on to the next one.
    return read_manifest(fetched.body, current_version, target);
  }
  return last;
}

// Takes the first blank-separated field that begins with the key. In "file:app version:1.2.3" the
// first field ends at 8, the search goes on at 9, and what follows the eight characters of
// "version:" is "1.2.3". A bare "version:" gives an empty string, not none.
std::optional<std::string> signed_version(std::string_view trusted_comment) {
  constexpr std::string_view key = "version:";
  std::size_t pos = 0;
  while (pos < trusted_comment.size()) {
    std::size_t end = trusted_comment.find_first_of(" \t", pos);
    if (end == std::string_view::npos) end = trusted_comment.size();
    std::string_view field = trusted_comment.substr(pos, end - pos);
    if (field.substr(0, key.size()) == key) return std::string(field.substr(key.size()));
    pos = end + 1;
  }
  return std::nullopt;
}

// The temporary file belongs to this function until it returns ok; from then on the caller has to
// pass the path to install_update or discard_package.
DownloadOutcome download_update(const PendingUpdate& update, const UpdaterConfig& config,
                                const DownloadEvents& events, const std::filesystem::path& executable) {
  DownloadOutcome out;
  if (!fetch_address_allowed(update.url, config.allow_loopback_http)) {
    out.error = "Refusing the update package at " + update.url + ": only https addresses are allowed";
    return out;
  }
  if (executable.empty()) {
    out.error = "Could not download the update: the running executable was not found";
    return out;
  }
  // Beside the executable, so that installing it is a rename on the same file system.
  std::string temp = executable.string() + ".update-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    out.error = "Could not download the update: cannot create a file beside " + executable.string() + ": " +
                std::strerror(errno);
    return out;
  }
  // Every failure past this point leaves through here, so that descriptor and file go together.
  // The message is built before the call, while errno still holds the cause.
  auto fail = [&](std::string error) {
    ::close(fd);
    ::unlink(temp.c_str());
    out.error = std::move(error);
    return out;
  };
  int write_error = 0;
  FetchCallbacks callbacks;
  callbacks.on_start = [&](std::optional<std::uint64_t> length) {
    if (events.started) events.started(length);
  };
  callbacks.on_chunk = [&](std::size_t n) {
    if (events.progress) events.progress(n);
  };
  callbacks.on_body = [&](const char* data, std::size_t n) {
    // write may take fewer bytes than asked, so the rest is offered again.
    while (n > 0) {
      const ssize_t w = ::write(fd, data, n);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        write_error = errno;
        return false;
      }
      data += w;
      n -= static_cast<std::size_t>(w);
    }
    return true;
  };
  FetchResult fetched = http_get(update.url, callbacks, {config.max_package_bytes, config.allow_loopback_http});
  // A local write error is reported ahead of anything http_get says about the transfer.
  if (write_error != 0) {
    return fail("Could not download the update: cannot write " + temp + ": " + std::strerror(write_error));
  }
  if (fetched.too_large) {
    return fail("Could not download the update: the package is larger than the limit of " +
                std::to_string(config.max_package_bytes) + " bytes");
  }
  if (!fetched.transport_ok) return fail("network error: could not fetch the update package: " + fetched.error);
  if (fetched.status < 200 || fetched.status >= 300) {
    return fail("Download request failed with status: " + status_text(fetched.status));
  }
  // Tells that the bytes have arrived, not that the package is accepted: the signature and version
  // checks are still to come.
  if (events.finished) events.finished();
  std::string comment;
  if (auto bad = verify_minisign_file(config.pubkey, update.signature, fd, &comment)) return fail(*bad);
  // A package signed for another release (an older one above all) is not this update.
  const std::optional<std::string> named = signed_version(comment);
  const std::optional<SemVer> version = named ? parse_semver(*named) : std::nullopt;
  // Both sides are in normalised form, so "v1.3.0+7" in the comment matches 1.3.0. A missing or
  // unparsable version counts as a mismatch.
  if (!version || version->text() != update.version) {
    return fail("signature verification failed: the update manifest announces version " + update.version +
                " but the signature's trusted comment names " +
                (named ? "version " + *named : std::string("no version")));
  }
  // mkostemp creates the file with mode 0600, which cannot be executed. fsync puts the contents on
  // disk before a rename can make them the executable.
  if (::fchmod(fd, 0755) != 0 || ::fsync(fd) != 0) {
    return fail(std::string("Could not download the update: cannot prepare the new executable: ") +
                std::strerror(errno));
  }
  ::close(fd);
  out.ok = true;
  out.package = temp;
  return out;
}

std::optional<std::string> install_update(const std::filesystem::path& package,
                                          const std::filesystem::path& target) {
  // Reads errno, so it has to run before discard_package, whose unlink may change it.
  auto failure = [](const std::string& what) {
    return "Could not install the update: " + what + ": " + std::strerror(errno);
  };
  if (target.empty()) {
    discard_package(package);
    return std::string("Could not install the update: the running executable was not found");
  }
  // A failed rename also costs the package: it is deleted, and another try needs a new download.
  if (::rename(package.c_str(), target.c_str()) != 0) {
    auto error = failure("cannot replace " + target.string());
    discard_package(package);
    return error;
  }
  return std::nullopt;
}

void discard_package(const std::filesystem::path& package) {
  if (!package.empty()) ::unlink(package.c_str());
}

// Gives an empty path on failure, which download_update and install_update turn into an error.
std::filesystem::path current_executable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : path;
}

}  // namespace kobu::plugins
