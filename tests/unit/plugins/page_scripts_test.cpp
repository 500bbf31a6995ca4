/*
 * Checks the helpers that decide what a page may see or handle: which key combinations are
 * cancelled, which dropped addresses count as files, and which origins get the credential
 * snapshot. Each helper is called directly and its returned list or script text is compared, so no
 * web view is started. The shortcut test asks both for the set of combinations and for the
 * generated script, since both are derived from the same flags. The scripts are only searched for
 * expected text here, not run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/plugins/drop_paths.h"
#include "shell/plugins/page_scripts.h"

using namespace kobu::plugins;

namespace {

// The key and all four modifiers must be equal. A set that holds Ctrl+R therefore does not cover
// Ctrl+Alt+R, which differs in alt alone.
bool suppressed(const std::vector<Shortcut>& set, const Shortcut& s) {
  return std::any_of(set.begin(), set.end(), [&](const Shortcut& x) {
    return x.key == s.key && x.alt == s.alt && x.ctrl == s.ctrl && x.meta == s.meta &&
           x.shift == s.shift;
  });
}

TEST(ShortcutSuppression, TheApplicationSetMatchesExactCombinations) {
  const auto set = suppressed_shortcuts(kAppShortcutFlags);
  struct Case {
    Shortcut shortcut;
    bool cancelled;
  };
  // The booleans follow the field order of Shortcut: alt, ctrl, meta, shift. Swapping two of them
  // would still compile and test another combination.
  auto k = [](const char* key, bool alt, bool ctrl, bool meta, bool shift) {
    return Shortcut{key, alt, ctrl, meta, shift};
  };
  // The rows marked false matter as much as the others: they keep find, caret browsing and focus
  // moves working if the set grows.
  const Case cases[] = {
      {k("r", false, true, false, false), true},   // Ctrl+R
      {k("r", false, true, false, true), true},    // Ctrl+Shift+R
      {k("f5", false, false, false, false), true}, {k("f5", false, true, false, false), true},
      {k("f5", false, false, false, true), true},  {k("i", false, true, false, true), true},
      {k("j", false, true, false, false), true},   {k("u", false, true, false, false), true},
      {k("o", false, true, false, false), true},   {k("p", false, true, false, false), true},
      {k("p", false, true, false, true), true},
      {k("r", true, true, false, false), false},   // Ctrl+Alt+R: an extra modifier
      {k("r", false, false, true, false), false},  // Cmd+R is left to the page's own guards
      {k("i", false, true, false, false), false},  // Ctrl+I without Shift
      {k("f", false, true, false, false), false},  // find
      {k("f3", false, false, false, false), false},
      {k("g", false, true, false, true), false},
      {k("f7", false, false, false, false), false},  // caret browsing
      {k("tab", false, false, false, true), false},  // focus move
  };
  for (const Case& c : cases) {
    EXPECT_EQ(suppressed(set, c.shortcut), c.cancelled)
        << c.shortcut.key << " alt=" << c.shortcut.alt << " ctrl=" << c.shortcut.ctrl
        << " meta=" << c.shortcut.meta << " shift=" << c.shortcut.shift;
  }
  // The context menu has a flag of its own outside kAppShortcutFlags, so the script mentions the
  // event only once that flag is added.
  EXPECT_EQ(shortcut_suppression_script(kAppShortcutFlags).find("contextmenu"), std::string::npos)
      << "the context menu stays with the page";
  EXPECT_NE(shortcut_suppression_script(kAppShortcutFlags | kShortcutContextMenu).find("contextmenu"),
            std::string::npos);
}

TEST(DropPaths, OnlyLocalFilesAreReported) {
  // Of five lines two survive, in their order: %20 becomes a space, and "localhost" counts as this
  // machine just as an empty host does. The comment, the https address and the file on another
  // host are dropped without an error.
  EXPECT_EQ(paths_from_uri_list("file:///home/u/My%20Collection.json\r\n"
                                "# a comment\r\n"
                                "https://example.test/x.json\r\n"
                                "file://localhost/tmp/b.json\r\n"
                                "file://other-host/c.json\r\n"),
            (std::vector<std::string>{"/home/u/My Collection.json", "/tmp/b.json"}));
  EXPECT_TRUE(paths_from_uri_list("").empty());
}

}  // namespace

TEST(CredentialSnapshot, PatternsLeaveThePortToTheScript) {
  // WebKit never matches a pattern that names a port: the development server's page got
  // no snapshot while the pattern kept it.
  const std::vector<std::string> origins = {"kobu://app", "http://127.0.0.1:5173"};
  // The second origin loses ":5173" in its pattern, so the pattern alone would admit a page on
  // another port of that host.
  EXPECT_EQ(credential_snapshot_patterns(origins), (std::vector<std::string>{"kobu://app/*", "http://127.0.0.1/*"}));
  const std::string script = credential_snapshot_script(R"({"memberSession":null})", origins);
  // The script has to carry the full origins, port included, to tell such pages apart.
  EXPECT_NE(script.find(R"(["kobu://app","http://127.0.0.1:5173"])"), std::string::npos) << script;
}
