// Run through with_keyring.sh: KOBU_KEYRING_MODE says which service the test has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/plugins/credential_store.h"
#include "tests/support/test_files.h"

using namespace kobu::plugins;

namespace {

// Without the variable the result matches neither mode, so both tests that depend on a service are
// skipped.
std::string mode() {
  const char* m = std::getenv("KOBU_KEYRING_MODE");
  return m ? m : "";
}

// Every regular file below the home the wrapper made for this run.
bool home_contains(const std::string& needle) {
  const char* home = std::getenv("HOME");
  if (!home) return false;
  std::error_code ec;
  // The error_code forms report a folder that cannot be read through ec instead of throwing.
  for (auto it = std::filesystem::recursive_directory_iterator(home, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (ec || !it->is_regular_file()) continue;
    if (kobu::test_support::read_file(it->path()).find(needle) != std::string::npos) return true;
  }
  return false;
}

// Needs a keyring without these entries, since the first read of each must be ok and yet carry no
// value: a missing entry is not an error.
TEST(CredentialStore, RoundTripThroughTheSecretService) {
  if (mode() != "keyring") GTEST_SKIP() << "needs the keyring wrapper";
  for (const std::string name : {"memberSession", "customProxyPassword"}) {
    CredentialRead empty = credential_get(name);
    ASSERT_TRUE(empty.ok) << empty.error;
    EXPECT_FALSE(empty.value) << name;

    // Quotes, spaces and a non-ASCII letter must all come back unchanged.
    const std::string value = name == "memberSession" ? R"({"member_token":"tok-ü 1"})" : "p@ss w";
    ASSERT_EQ(credential_set(name, value), std::nullopt);
    EXPECT_EQ(credential_get(name).value, value);
    ASSERT_EQ(credential_set(name, value + "2"), std::nullopt);
    EXPECT_EQ(credential_get(name).value, value + "2") << "a second write replaces the entry";
  }
  auto snapshot = nlohmann::json::parse(credential_snapshot_json());
  EXPECT_EQ(snapshot["customProxyPassword"], "p@ss w2");
  // The two adjacent literals join into one string, the stored value with its 2. The snapshot
  // keeps it as text and does not unfold the JSON inside.
  EXPECT_EQ(snapshot["memberSession"], R"({"member_token":"tok-ü 1"})" "2");

  ASSERT_EQ(credential_delete("memberSession"), std::nullopt);
  EXPECT_FALSE(credential_get("memberSession").value);
  EXPECT_EQ(credential_get("customProxyPassword").value, "p@ss w2");
  EXPECT_EQ(credential_delete("memberSession"), std::nullopt) << "deleting nothing is fine";
  snapshot = nlohmann::json::parse(credential_snapshot_json());
  // Indexing a missing key yields null here, so an absent key passes as well as an explicit null.
  EXPECT_TRUE(snapshot["memberSession"].is_null());
}

// Runs in every mode, as unknown names are turned down with or without a service. Case and
// trailing spaces count.
TEST(CredentialStore, OnlyTheTwoEntriesExist) {
  EXPECT_TRUE(is_credential_name("memberSession"));
  EXPECT_TRUE(is_credential_name("customProxyPassword"));
  for (const char* name : {"", "membersession", "other", "memberSession "}) {
    EXPECT_FALSE(is_credential_name(name)) << name;
    EXPECT_EQ(credential_set(name, "x"), "Unknown credential entry: " + std::string(name));
    EXPECT_FALSE(credential_get(name).ok);
  }
}

TEST(CredentialStore, WithoutSecretServiceWritesFailAndNothingLandsOnDisk) {
  if (mode() != "none") GTEST_SKIP() << "needs the no-bus wrapper";
  const std::string secret = "secret-that-must-not-be-stored";
  auto error = credential_set("customProxyPassword", secret);
  ASSERT_TRUE(error);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the cause after it open.
  EXPECT_EQ(error->rfind("Credential store unavailable: ", 0), 0u) << *error;
  CredentialRead read = credential_get("customProxyPassword");
  // Here ok is false, unlike the read of a missing entry, so callers can tell no service from no
  // value.
  EXPECT_FALSE(read.ok);
  EXPECT_FALSE(read.value);
  EXPECT_FALSE(home_contains(secret));
  // The snapshot stays valid JSON even when the store cannot be reached.
  auto snapshot = nlohmann::json::parse(credential_snapshot_json());
  EXPECT_TRUE(snapshot["memberSession"].is_null());
  EXPECT_TRUE(snapshot["customProxyPassword"].is_null());
}

}  // namespace
