// The self-updater against a loopback server, with keys and signatures made by the
// minisign tool at test time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "loopback_http.h"
#include "shell/plugins/http_fetch.h"
#include "shell/plugins/minisign.h"
#include "shell/plugins/semver.h"
#include "shell/plugins/updater.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using namespace kobu::plugins;
using kobu::test_support::read_file;

namespace {

// An encoder for the tests' own use, needed because keys are configured as base64 and a signature
// has to fit into a JSON string. Three bytes become four characters; a shorter rest is padded with
// "=".
std::string base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size so that inputs under three bytes skip the loop; size() - 2 would wrap
  // around for them.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts keep bytes of 0x80 and above from being sign-extended, which would set the upper
    // bits of n.
    unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                 (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    // Takes six bits at a time from the top: "Man" is 0x4D616E, which splits into 19, 22, 5 and 46
    // and gives "TWFu".
    for (int k = 3; k >= 0; --k) out += alphabet[(n >> (6 * k)) & 63];
  }
  // One byte left fills two characters, so "M" becomes "TQ=="; two bytes left fill three, so "Ma"
  // becomes "TWE=".
  if (i + 1 == bytes.size()) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                 (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += alphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

// One key pair made by minisign; the secret half stays in its file and is passed to the tool by
// path.
struct Keys {
  std::string pubkey_setting;  // base64 of the public-key file, as configured
  fs::path secret;
};

// The folder and the two key pairs are made once for the whole suite, as each pair costs a run of
// minisign. Tests share the folder, so each uses file names of its own and counts leftovers by
// prefix.
class UpdaterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = kobu::test_support::make_temp_dir("kobu-updater-");
    ASSERT_FALSE(dir_.empty());
    good_ = make_keys("good");
    // A valid pair that did not sign anything, for the wrong-key cases.
    other_ = make_keys("other");
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static Keys make_keys(const std::string& name) {
    fs::path pub = dir_ / (name + ".pub"), sec = dir_ / (name + ".key");
    std::string cmd = "minisign -G -W -p '" + pub.string() + "' -s '" + sec.string() +
                      "' >/dev/null 2>&1";
    // An EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns one.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "minisign must be installed";
    return {base64(read_file(pub)), sec};
  }

  // Signs `data`; legacy selects the plain "Ed" form instead of the prehashed "ED".
  static std::string sign(const Keys& keys, const std::string& data, bool legacy = false,
                          const std::string& comment = "kobu version:1.0.8") {
    // Each call writes a file of its own, pkg1, pkg2 and so on, so that no signature overwrites an
    // earlier one. minisign puts the result beside it with ".minisig" added.
    static int n = 0;
    fs::path file = dir_ / ("pkg" + std::to_string(++n));
    std::ofstream(file, std::ios::binary) << data;
    std::string cmd = "minisign -S " + std::string(legacy ? "-l " : "") + "-s '" +
                      keys.secret.string() + "' -m '" + file.string() +
                      "' -t '" + comment + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return read_file(file.string() + ".minisig");
  }

  // The values are pasted in without escaping. A raw signature file has line breaks, which a JSON
  // string may not contain, so it must be passed as base64.
  static std::string manifest(const std::string& version, const std::string& url,
                              const std::string& signature) {
    return R"({"version":")" + version + R"(","notes":"Fixes","pub_date":"2026-12-01T10:00:00Z",)"
           R"("platforms":{"linux-x86_64":{"url":")" + url + R"(","signature":")" + signature +
           R"("}}})";
  }

  // Allows plain http to this machine, which LoopbackHttp needs. The key may stay empty in tests
  // that only check for an update and verify nothing.
  static UpdaterConfig local_config(const std::string& pubkey = "") {
    UpdaterConfig config;
    config.pubkey = pubkey;
    config.allow_loopback_http = true;
    return config;
  }

  // The names in `dir_` that start with `prefix`.
  static std::vector<std::string> files_named(const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::string name = entry.path().filename().string();
      // True only when the name starts with the prefix, as rfind from position 0 cannot match
      // further on.
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // A directory iterator gives no fixed order, so the names are sorted to be comparable with a
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }

  static inline fs::path dir_;
  static inline Keys good_, other_;
};

TEST_F(UpdaterTest, SignatureFormsAndRefusals) {
  const std::string package = "new executable bytes";
  const std::string prehashed = sign(good_, package);
  const std::string legacy = sign(good_, package, true);
  // The second line of a signature file is base64 of 74 bytes: two for the algorithm, eight for
  // the key id and 64 for the signature. That makes the 100 characters taken here, and the first
  // two decoded bytes tell the forms apart.
  ASSERT_NE(base64_decode(prehashed.substr(prehashed.find('\n') + 1, 100)).value_or("").substr(0, 2),
            "Ed") << "the default form should be the prehashed one";

  struct Case {
    const char* name;
    std::string key;
    std::string signature;
    std::string data;
    bool verifies;
  };
  std::string altered_comment = prehashed;
  // Both texts are 13 characters long, so only the version changes. The signature over the package
  // still fits; what fails is the second one, which covers the trusted comment.
  altered_comment.replace(altered_comment.find("version:1.0.8"), 13, "version:9.9.9");
  // The key and the signature vary separately from the data, so each refusal has one cause. The
  // legacy form needs its own tampered case because it signs the bytes themselves and not their
  // hash.
  const Case cases[] = {
      {"prehashed", good_.pubkey_setting, prehashed, package, true},
      {"legacy", good_.pubkey_setting, legacy, package, true},
      {"signature as base64", good_.pubkey_setting, base64(prehashed), package, true},
      {"tampered package", good_.pubkey_setting, prehashed, package + "!", false},
      {"tampered legacy package", good_.pubkey_setting, legacy, "New executable bytes", false},
      {"wrong key", other_.pubkey_setting, prehashed, package, false},
      {"altered trusted comment", good_.pubkey_setting, altered_comment, package, false},
      {"garbage signature", good_.pubkey_setting, "not a signature", package, false},
  };
  for (const Case& c : cases) {
    // The result is the reason for refusing, so an empty one means that the signature verified.
    auto refusal = verify_minisign(c.key, c.signature, c.data);
    if (c.verifies) {
      EXPECT_FALSE(refusal.has_value()) << c.name << ": " << *refusal;
    } else {
      ASSERT_TRUE(refusal.has_value()) << c.name;
      // The word "signature" has to be in the message whatever the cause, even for text that is no
      // signature at all.
      EXPECT_NE(refusal->find("signature"), std::string::npos) << c.name << ": " << *refusal;
    }
  }
}

TEST(SemVer, Precedence) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Number parts compare as numbers: 1.0.10 is above 1.0.9 and beta.11 above beta.2, though text
  // order says otherwise. A pre-release ranks below its release, build data after "+" does not
  // count, and a leading "v" is accepted.
  const Case cases[] = {
      {"1.0.8", "1.0.7", 1},        {"1.0.7", "1.0.7", 0},       {"v1.0.10", "1.0.9", 1},
      {"1.0.7-beta.1", "1.0.7", -1}, {"1.0.7-alpha", "1.0.7-beta", -1},
      {"1.0.7-beta.2", "1.0.7-beta.11", -1}, {"1.0.7+build.5", "1.0.7", 0},
      {"2.0.0", "1.99.99", 1},
  };
  for (const Case& c : cases) {
    auto a = parse_semver(c.a), b = parse_semver(c.b);
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    EXPECT_EQ(compare_semver(*a, *b), c.expected) << c.a << " vs " << c.b;
  }
  // In order: a missing third number, a leading zero, letters for numbers, an empty pre-release
  // and an empty text. A refused version gives no value.
  for (const char* bad : {"1.0", "1.0.07", "x.y.z", "1.0.7-", ""}) {
    EXPECT_FALSE(parse_semver(bad)) << bad;
  }
}

TEST_F(UpdaterTest, CheckComparesTheManifestVersionWithTheRunningOne) {
  LoopbackHttp server;
  // "sig" is no real signature: a check only reads the manifest, and verification belongs to the
  // download.
  server.set("/newer.json", {200, manifest("1.0.8", server.url("/pkg"), "sig")});
  server.set("/same.json", {200, manifest("1.0.7", server.url("/pkg"), "sig")});
  server.set("/older.json", {200, manifest("v1.0.6", server.url("/pkg"), "sig")});
  server.set("/broken.json", {200, "{\"version\": 5}"});
  server.set("/server-error.json", {500, "oops"});

  UpdaterConfig config = local_config();
  config.endpoints = {server.url("/newer.json")};
  // The last argument selects the entry under "platforms" whose address and signature are used.
  CheckOutcome newer = check_for_update(config, "1.0.7", "linux-x86_64");
  ASSERT_TRUE(newer.ok) << newer.error;
  ASSERT_TRUE(newer.update);
  EXPECT_EQ(newer.update->version, "1.0.8");
  EXPECT_EQ(newer.update->current_version, "1.0.7");
  EXPECT_EQ(newer.update->notes, "Fixes");
  EXPECT_EQ(newer.update->date, "2026-12-01T10:00:00Z");
  EXPECT_EQ(newer.update->url, server.url("/pkg"));

  // An equal or older version is a successful check without an update, so ok is true and update is
  // empty. Callers have to look at both.
  for (const char* path : {"/same.json", "/older.json"}) {
    config.endpoints = {server.url(path)};
    CheckOutcome none = check_for_update(config, "1.0.7", "linux-x86_64");
    EXPECT_TRUE(none.ok) << path << ": " << none.error;
    EXPECT_FALSE(none.update) << path;
  }

  // Each failure carries the words the front end sorts failures by.
  struct Failure {
    std::string endpoint;
    std::string target;
    std::string word;
  };
  // The port 1 entry relies on nothing listening there, so the connection itself fails. The
  // riscv64 entry reads a good manifest that has no such platform, and the last one finds a number
  // where the version text belongs.
  const Failure failures[] = {
      {server.url("/missing.json"), "linux-x86_64", "404"},
      {server.url("/newer.json"), "linux-riscv64", "not found"},
      {server.url("/server-error.json"), "linux-x86_64", "fetch"},
      {"http://127.0.0.1:1/latest.json", "linux-x86_64", "network"},
      {server.url("/broken.json"), "linux-x86_64", "invalid type: integer `5`, expected a string"},
  };
  for (const Failure& f : failures) {
    config.endpoints = {f.endpoint};
    CheckOutcome out = check_for_update(config, "1.0.7", f.target);
    EXPECT_FALSE(out.ok) << f.endpoint;
    EXPECT_NE(out.error.find(f.word), std::string::npos) << f.endpoint << ": " << out.error;
  }
}

TEST_F(UpdaterTest, ManifestComesOverHttpsAndStaysSmall) {
  LoopbackHttp server;
  server.set("/latest.json", {200, manifest("1.0.8", server.url("/pkg"), "sig")});
  std::string padded = manifest("1.0.8", server.url("/pkg"), "sig");
  // Inserted right after the opening brace, so the text remains valid JSON and its size is the
  // only reason to refuse it. The spaces alone reach the limit and the rest goes past it.
  padded.insert(1, "\"padding\":\"" + std::string(kMaxManifestBytes, ' ') + "\",");
  server.set("/huge.json", {200, padded});
  // A feed that announces no length is cut off as it passes the limit.
  server.set("/huge-unannounced.json", {200, padded, "", false});

  struct Case {
    std::string endpoint;
    bool loopback_http;
    std::string error;
  };
  // The first two rows need both conditions: loopback is refused without the setting, and the
  // setting does not open plain http to other hosts. The last two expect the same message whether
  // or not the server announced a length.
  const Case cases[] = {
      {server.url("/latest.json"), false,
       "Refusing the update manifest at " + server.url("/latest.json") + ": only https addresses are allowed"},
      {"http://releases.kobu.invalid/latest.json", true,
       "Refusing the update manifest at http://releases.kobu.invalid/latest.json: only https addresses are allowed"},
      {server.url("/huge.json"), true,
       "Refusing the update manifest at " + server.url("/huge.json") + ": it is larger than 1048576 bytes"},
      {server.url("/huge-unannounced.json"), true,
       "Refusing the update manifest at " + server.url("/huge-unannounced.json") + ": it is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    UpdaterConfig config = local_config();
    config.allow_loopback_http = c.loopback_http;
    config.endpoints = {c.endpoint};
    CheckOutcome out = check_for_update(config, "1.0.7", "linux-x86_64");
    EXPECT_FALSE(out.ok) << c.endpoint;
    EXPECT_FALSE(out.update) << c.endpoint;
    EXPECT_EQ(out.error, c.error);
  }
  EXPECT_TRUE(fetch_address_allowed("https://releases.example/latest.json", false));
  // The three spellings of this machine are accepted over plain http only with the setting on.
  for (const char* local : {"http://127.0.0.1:8/x", "http://localhost/x", "http://[::1]:8/x"}) {
    EXPECT_TRUE(fetch_address_allowed(local, true)) << local;
    EXPECT_FALSE(fetch_address_allowed(local, false)) << local;
  }
  for (const char* remote : {"http://127.0.0.1.example/x", "http://u@127.0.0.1@example/x", "ftp://127.0.0.1/x"}) {
    EXPECT_FALSE(fetch_address_allowed(remote, true)) << remote;
  }
}

// A valid signature is not sufficient: it must name the announced version, and the package must
// come from an allowed address and stay within the size limit.
TEST_F(UpdaterTest, PackageIsBoundToTheAnnouncedVersionAndSize) {
  LoopbackHttp server;
  const std::string package(5000, 'n');
  server.set("/pkg", {200, package});
  server.set("/pkg-unannounced", {200, package, "", false});
  const fs::path executable = dir_ / "bound-kobu";
  std::ofstream(executable) << "running";
  PendingUpdate update;
  update.version = "1.0.8";
  update.current_version = "1.0.7";
  update.url = server.url("/pkg");

  struct Case {
    const char* name;
    std::string comment;
    std::string url;
    std::uint64_t limit;
    bool loopback_http;
    std::string error;  // empty: installs
  };
  // The package has 5000 bytes, so a limit of 5000 passes and 4999 fails: the limit is inclusive.
  // Both sides are tried without an announced length too, where the size is known only by counting
  // what arrives.
  const Case cases[] = {
      {"announced version", "kobu version:1.0.8", server.url("/pkg"), 5000, true, ""},
      {"older signed release", "kobu version:1.0.6", server.url("/pkg"), 5000, true,
       "signature verification failed: the update manifest announces version 1.0.8 but the signature's "
       "trusted comment names version 1.0.6"},
      {"no version named", "timestamp:1767000000 file:kobu", server.url("/pkg"), 5000, true,
       "signature verification failed: the update manifest announces version 1.0.8 but the signature's "
       "trusted comment names no version"},
      {"plain http package", "kobu version:1.0.8", server.url("/pkg"), 5000, false,
       "Refusing the update package at " + server.url("/pkg") + ": only https addresses are allowed"},
      {"larger than the limit", "kobu version:1.0.8", server.url("/pkg"), 4999, true,
       "Could not download the update: the package is larger than the limit of 4999 bytes"},
      {"larger than the limit, length not announced", "kobu version:1.0.8", server.url("/pkg-unannounced"), 4999,
       true, "Could not download the update: the package is larger than the limit of 4999 bytes"},
      {"exactly the limit, length not announced", "kobu version:1.0.8", server.url("/pkg-unannounced"), 5000,
       true, ""},
  };
  for (const Case& c : cases) {
    // Each case gets a genuine signature from the configured key, so a refusal comes from the
    // comment, the address or the size. An older release with its own valid signature is thus
    // still refused when announced as 1.0.8.
    update.signature = sign(good_, package, false, c.comment);
    update.url = c.url;
    UpdaterConfig config = local_config(good_.pubkey_setting);
    config.max_package_bytes = c.limit;
    config.allow_loopback_http = c.loopback_http;
    DownloadOutcome out = download_update(update, config, {}, executable);
    if (c.error.empty()) {
      ASSERT_TRUE(out.ok) << c.name << ": " << out.error;
      // The package is stored in the executable's own folder, which is why the leftover check at
      // the end of the loop looks there.
      EXPECT_EQ(out.package.parent_path(), executable.parent_path()) << c.name;
      EXPECT_EQ(read_file(out.package), package) << c.name;
      ASSERT_EQ(install_update(out.package, executable), std::nullopt) << c.name;
      EXPECT_EQ(read_file(executable), package) << c.name;
      // The install replaced the file, so the placeholder is written back for the next case.
      std::ofstream(executable) << "running";
    } else {
      EXPECT_FALSE(out.ok) << c.name;
      // A failed download must not hand on a path, as a caller could pass it to install_update.
      EXPECT_TRUE(out.package.empty()) << c.name;
      EXPECT_EQ(out.error, c.error) << c.name;
    }
    // Nothing but the executable is left beside it.
    EXPECT_EQ(files_named("bound-kobu"), std::vector<std::string>{"bound-kobu"}) << c.name;
  }
}

TEST_F(UpdaterTest, DownloadVerifiesBeforeInstalling) {
  LoopbackHttp server;
  const std::string package(100000, 'k');
  // Encoded because the manifest carries it inside a JSON string.
  const std::string signature = base64(sign(good_, package));
  server.set("/pkg", {200, package});
  // Drops the first byte and adds one at the end, so the length stays 100000 and only the
  // signature can reveal the change.
  server.set("/tampered", {200, package.substr(1) + "x"});
  server.set("/latest.json", {200, manifest("1.0.8", server.url("/pkg"), signature)});

  UpdaterConfig config = local_config(good_.pubkey_setting);
  config.endpoints = {server.url("/latest.json")};
  CheckOutcome checked = check_for_update(config, "1.0.7", "linux-x86_64");
  ASSERT_TRUE(checked.update) << checked.error;
  UpdaterConfig other_key = local_config(other_.pubkey_setting);
  fs::path target = dir_ / "kobu-installed";
  std::ofstream(target) << "old";

  std::optional<std::uint64_t> announced;
  std::size_t received = 0;
  int finished = 0;
  // The callbacks get the announced length, the size of each piece as it arrives, and one call at
  // the end.
  DownloadEvents events{[&](std::optional<std::uint64_t> n) { announced = n; },
                        [&](std::size_t n) { received += n; }, [&] { ++finished; }};
  DownloadOutcome good = download_update(*checked.update, config, events, target);
  ASSERT_TRUE(good.ok) << good.error;
  // Comparing the optional with a number also fails when no length was reported.
  EXPECT_EQ(announced, package.size());
  EXPECT_EQ(received, package.size());
  EXPECT_EQ(finished, 1);

  EXPECT_EQ(read_file(target), "old") << "nothing is installed by the download itself";
  ASSERT_EQ(install_update(good.package, target), std::nullopt);
  EXPECT_EQ(read_file(target), package);
  // The target was created as a plain data file and the package came over http, so the execute
  // permission can only come from the install.
  EXPECT_TRUE((fs::status(target).permissions() & fs::perms::owner_exec) != fs::perms::none);

  // A wrong key or an altered package is refused and nothing is handed on to install.
  DownloadOutcome wrong_key = download_update(*checked.update, other_key, {}, target);
  // The download ends in a refusal although the package and its signature belong together: the
  // configured key decides.
  EXPECT_FALSE(wrong_key.ok);
  EXPECT_TRUE(wrong_key.package.empty());
  EXPECT_NE(wrong_key.error.find("signature"), std::string::npos) << wrong_key.error;

  // Only the address differs from the checked update; the signature remains that of the untouched
  // package.
  PendingUpdate tampered = *checked.update;
  tampered.url = server.url("/tampered");
  DownloadOutcome bad = download_update(tampered, config, {}, target);
  EXPECT_FALSE(bad.ok);
  EXPECT_TRUE(bad.package.empty());
  EXPECT_NE(bad.error.find("signature"), std::string::npos) << bad.error;

  // Release hosts answer with a redirect that has a body of its own: only the final
  // answer is the package.
  server.set("/redirected", {302, "<a href=\"/pkg\">Found</a>", server.url("/pkg")});
  PendingUpdate redirected = *checked.update;
  redirected.url = server.url("/redirected");
  // The events add to the same counter as before, so it starts again at zero. Had the redirect's
  // own body been counted, the sum below would exceed 100000.
  received = 0;
  DownloadOutcome followed = download_update(redirected, config, events, target);
  ASSERT_TRUE(followed.ok) << followed.error;
  EXPECT_EQ(read_file(followed.package), package);
  // This package is not installed, so the test has to remove it; the count of leftovers at the end
  // would find it otherwise.
  discard_package(followed.package);
  EXPECT_EQ(received, package.size());

  PendingUpdate gone = *checked.update;
  gone.url = server.url("/nothing");
  DownloadOutcome missing = download_update(gone, config, {}, target);
  EXPECT_NE(missing.error.find("404"), std::string::npos) << missing.error;
  // After one install, one discard and three failed downloads, only the target itself may be left.
  EXPECT_EQ(files_named("kobu-installed"), std::vector<std::string>{"kobu-installed"});
}

TEST_F(UpdaterTest, FailedInstallLeavesNoPartialFile) {
  // A non-empty directory cannot be replaced by a file, whoever runs the test.
  fs::path parent = dir_ / "install-parent";
  // The target is a directory with something in it, so putting a file in its place has to fail,
  // even for root.
  fs::path target = parent / "kobu";
  fs::create_directories(target / "content");
  const fs::path package = parent / "kobu.update-x";
  std::ofstream(package) << "new";
  auto error = install_update(package, target);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("Could not install the update"), std::string::npos) << *error;
  // The failed install must leave what was there before untouched.
  EXPECT_TRUE(fs::is_directory(target / "content"));
  // The package is gone too: install_update removes it on failure, so "kobu" is the only entry
  // left in the folder.
  for (const auto& entry : fs::directory_iterator(parent)) {
    EXPECT_EQ(entry.path().filename(), "kobu") << entry.path();
  }
}

}  // namespace
