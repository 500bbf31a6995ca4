/*
 * Checks which operations GrantAuthority refuses and how the refusals read; an empty optional
 * means admitted. The fixture builds a real tree of folders, files and links for each test,
 * because path decisions depend on where links lead. The test and the authority share one
 * PathScopes object, so a file picked through the first changes what the second admits. Arguments
 * are passed as JSON text, and most tests are tables that set admitted inputs beside close
 * neighbours that must be refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "config/permissions.h"
#include "config/permissions_grants.h"
#include "config/permissions_url_scope.h"
#include "tests/support/test_files.h"

namespace fs = std::filesystem;
using kobu::config::GrantAuthority;
using kobu::config::PathScopes;
using kobu::config::ScopeDirectories;

namespace {

// Builds an object with one string field, as in {"path":"/tmp/a"}. It escapes quotes, backslashes,
// line feeds and carriage returns; a value must hold no other control characters, which JSON does
// not allow unescaped.
std::string json_path(const std::string& key, const std::string& value) {
  std::string escaped;
  for (char c : value) {
    // A raw line break is not allowed inside a JSON string. Written as an escape, it reaches the
    // rule under test as a real line break after parsing.
    if (c == '\n' || c == '\r') {
      escaped += c == '\n' ? "\\n" : "\\r";
      continue;
    }
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return "{\"" + key + "\":\"" + escaped + "\"}";
}

// A home with the usual folders, a temporary directory beside it and a folder that
// stands for another volume.
class GrantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = kobu::test_support::make_temp_dir("kobu-perm-").string();
    // With an empty root the paths below would become /home and /tmp of the real system, so the
    // set-up stops before it creates anything.
    ASSERT_FALSE(root_.empty());
    home_ = root_ + "/home";
    temp_ = root_ + "/tmp";
    other_ = root_ + "/volume";
    for (const std::string& d : {home_ + "/Downloads", home_ + "/Documents", home_ + "/Desktop",
                                 home_ + "/.local/share/com.kobu.desktop", home_ + "/.ssh",
                                 home_ + "/projects", temp_, other_}) {
      // Parents are created too, which is how home_ itself and .local come to exist.
      fs::create_directories(d);
    }
    for (const std::string& f : {home_ + "/projects/a.json", home_ + "/.ssh/id", temp_ + "/t.json",
                                 other_ + "/c.json", home_ + "/.profile"}) {
      // The temporary stream closes at the end of the statement, so each file is on disk before
      // the links are made.
      std::ofstream(f) << "{}";
    }
    // Both links lie in an admitted folder and lead out of it, so a check of the spelled path
    // alone would let them through.
    fs::create_symlink(other_ + "/c.json", home_ + "/projects/link.json");
    fs::create_directory_symlink(other_, home_ + "/projects/linkdir");
    // Links whose targets do not exist yet: a write through them creates the target.
    fs::create_symlink(other_ + "/planted.json", home_ + "/projects/dangling.json");
    // A relative target counts from the link's own folder: home/projects/../../volume/rel.json is
    // volume/rel.json below the root, outside home.
    fs::create_symlink("../../volume/rel.json", home_ + "/projects/rel.json");
    fs::create_symlink(other_ + "/newdir", home_ + "/projects/danglingdir");
    fs::create_symlink(home_ + "/projects/fresh.json", home_ + "/projects/inside.json");
    // The two links name each other, so following them never reaches a file.
    fs::create_symlink("loop2", home_ + "/projects/loop1");
    fs::create_symlink("loop1", home_ + "/projects/loop2");

    // The values are matched by position and all have the same type, so two swapped folders would
    // still compile.
    ScopeDirectories dirs{home_, home_ + "/Downloads", home_ + "/Documents", home_ + "/Desktop",
                          home_ + "/.local/share/com.kobu.desktop", temp_};
    // The fixture keeps its own reference to the scopes, so that a test can add picked files after
    // the authority has been built.
    scopes_ = std::make_shared<PathScopes>(dirs);
    authority_ = std::make_unique<GrantAuthority>(scopes_);
  }
  // remove_all deletes links themselves and does not follow them.
  void TearDown() override { fs::remove_all(root_); }

  // Asks as the main window on a local page, the one combination that gets anything admitted. Only
  // the table of operations varies these two, and it calls refuse() directly.
  std::optional<std::string> call(const std::string& op, const std::string& args) {
    return authority_->refuse("main", true, op, args);
  }

  std::string root_, home_, temp_, other_;
  std::shared_ptr<PathScopes> scopes_;
  std::unique_ptr<GrantAuthority> authority_;
};

TEST_F(GrantTest, OperationsAreAdmittedOnlyWhenGrantedToMainOnLocalPages) {
  struct Case {
    std::string window;
    bool local;
    std::string op;
    bool admitted;
  };
  const Case cases[] = {
      {"main", true, "window.close", true},
      {"main", true, "app.version", true},
      {"main", true, "app.name", true},
      {"main", true, "path.join", true},
      {"main", true, "dialog.save", true},
      {"main", true, "opener.reveal_item_in_dir", true},
      {"main", true, "process.restart", true},
      {"main", true, "updater.download_and_install", true},
      {"main", true, "credentials.set", true},
      // one operation of every other unscoped row (the scoped ones have their own tests)
      {"main", true, "app.identifier", true},
      {"main", true, "event.listen", true},
      {"main", true, "image.from_bytes", true},
      {"main", true, "menu.popup", true},
      {"main", true, "resources.close", true},
      {"main", true, "tray.set_tooltip", true},
      {"main", true, "webview.webview_size", true},
      {"main", true, "window.is_maximized", true},
      {"main", true, "window.toggle_maximize", true},
      {"main", true, "dialog.open", true},
      {"main", true, "dialog.message", true},
      {"main", true, "process.exit", true},
      {"main", true, "updater.check", true},
      {"main", true, "credentials.get", true},
      {"main", true, "credentials.delete", true},
      // what the shell has but the window may not use
      {"main", true, "window.show", false},
      {"main", true, "window.minimize", false},
      {"main", true, "window.maximize", false},
      {"main", true, "window.set_size", false},
      {"main", true, "window.set_position", false},
      {"main", true, "webview.close", false},
      {"main", true, "fs.write_file", false},
      {"main", true, "fs.read_dir", false},
      {"main", true, "shell.kill", false},
      {"main", true, "window.destroy", false},
      {"main", true, "window.set_focusable", false},
      {"main", true, "window.set_title", false},
      {"main", true, "window.hide", false},
      {"main", true, "webview.create_webview", false},
      {"main", true, "fs.remove", false},
      {"main", true, "fs.read_file", false},
      {"main", true, "shell.execute", false},
      {"main", true, "shell.spawn", false},
      {"main", true, "App.version", false},
      {"main", true, "app.version ", false},
      {"main", false, "app.version", false},
      {"main", false, "window.close", false},
      {"other", true, "app.version", false},
      {"", true, "window.close", false},
  };
  for (const Case& c : cases) {
    auto refusal = authority_->refuse(c.window, c.local, c.op, "{}");
    if (c.admitted) {
      // The message after << is evaluated only when the expectation fails, which is when there is
      // a refusal to read.
      EXPECT_FALSE(refusal.has_value()) << c.op << ": " << *refusal;
    } else {
      ASSERT_TRUE(refusal.has_value()) << c.window << " " << c.local << " " << c.op;
      // The wording is the same whether the operation, the window or the page is at fault.
      EXPECT_EQ(*refusal, "Command " + c.op + " not allowed by ACL");
    }
  }
}

TEST_F(GrantTest, DestroyRefusalNamesPluginAndOperation) {
  auto refusal = call("window.destroy", "{}");
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->find("window"), std::string::npos);
  EXPECT_NE(refusal->find("destroy"), std::string::npos);
  EXPECT_TRUE(refusal->ends_with(" not allowed by ACL"));
}

// The expected total is 111, the last three being the credential operations get, set and delete.
// Whoever adds or removes a grant has to change the number here.
TEST(Grants, HoldTheGrantedSetWithTheCredentialOperations) {
  const auto& ops = kobu::config::granted_operations();
  EXPECT_EQ(ops.size(), 108u + 3u);
  // A repeated name could hide a lost one while the total stays right, so the names are also
  // counted as a set.
  std::set<std::string> unique(ops.begin(), ops.end());
  EXPECT_EQ(unique.size(), ops.size());
  for (const std::string& op : ops) {
    // Each name has exactly one dot, between plugin and operation: in path.join it is at index 4
    // and the search from 5 finds no other.
    auto dot = op.find('.');
    ASSERT_NE(dot, std::string::npos) << op;
    EXPECT_EQ(op.find('.', dot + 1), std::string::npos) << op;
  }
}

// The decision falls on the place a path finally leads to, whether or not the file exists. Home is
// open except for hidden entries, of which the application's own data folder is admitted. The
// temporary folder may be read but not written.
TEST_F(GrantTest, TextFileScopes) {
  struct Case {
    std::string op;
    std::string path;
    bool admitted;
  };
  const Case cases[] = {
      {"fs.read_text_file", home_ + "/projects/a.json", true},
      {"fs.write_text_file", home_ + "/projects/new.json", true},
      {"fs.write_text_file", home_ + "/Downloads/new/deeper/x.json", true},
      {"fs.read_text_file", home_ + "/.local/share/com.kobu.desktop/x.json", true},
      {"fs.read_text_file", home_ + "/.local/share/other/x.json", false},
      {"fs.read_text_file", home_ + "/.ssh/id", false},
      {"fs.read_text_file", home_ + "/.profile", false},
      {"fs.write_text_file", home_ + "/projects/.git/config", false},
      {"fs.read_text_file", home_ + "/projects/./../.ssh/id", false},
      {"fs.read_text_file", temp_ + "/t.json", true},
      {"fs.write_text_file", temp_ + "/t.json", false},
      {"fs.write_text_file", temp_ + "/new.json", false},
      {"fs.read_text_file", other_ + "/c.json", false},
      // A link below home that leads to another volume is judged by its target.
      {"fs.read_text_file", home_ + "/projects/link.json", false},
      {"fs.write_text_file", home_ + "/projects/linkdir/new.json", false},
      {"fs.write_text_file", home_ + "/projects/dangling.json", false},
      {"fs.write_text_file", home_ + "/projects/rel.json", false},
      {"fs.write_text_file", home_ + "/projects/danglingdir/x.json", false},
      {"fs.write_text_file", home_ + "/projects/inside.json", true},
      {"fs.write_text_file", home_ + "/projects/loop1", false},
      // ".." in a path that does not exist yet cannot climb out either.
      {"fs.write_text_file", home_ + "/projects/missing/../../../volume/c.json", false},
      {"fs.read_text_file", "projects/a.json", false},
      {"fs.read_text_file", "", false},
  };
  for (const Case& c : cases) {
    auto refusal = call(c.op, json_path("path", c.path));
    if (c.admitted) {
      EXPECT_FALSE(refusal.has_value()) << c.op << " " << c.path << ": " << *refusal;
    } else {
      ASSERT_TRUE(refusal.has_value()) << c.op << " " << c.path;
      // The refusal repeats the path as it was asked for, so a link's target is not revealed.
      EXPECT_EQ(*refusal, "forbidden path: " + c.path);
    }
  }
}

TEST_F(GrantTest, PickedFilesBecomeReadableAndWritableButNotOpenable) {
  const std::string saved = other_ + "/saved.html";
  const std::string in_temp = temp_ + "/export.json";
  // Both paths are refused first, which proves that the later admission comes from the pick.
  // Neither file exists, as with a name just chosen in a save dialog.
  EXPECT_EQ(call("fs.write_text_file", json_path("path", saved)), "forbidden path: " + saved);
  EXPECT_EQ(call("fs.write_text_file", json_path("path", in_temp)), "forbidden path: " + in_temp);

  // The authority holds the same scopes object, so the picks take effect on its next decision.
  scopes_->add_picked_file(saved);
  scopes_->add_picked_file(in_temp);

  EXPECT_EQ(call("fs.write_text_file", json_path("path", saved)), std::nullopt);
  EXPECT_EQ(call("fs.read_text_file", json_path("path", saved)), std::nullopt);
  EXPECT_EQ(call("fs.write_text_file", json_path("path", in_temp)), std::nullopt);
  // Only that very file: its neighbour stays outside.
  EXPECT_EQ(call("fs.write_text_file", json_path("path", other_ + "/c.json")),
            "forbidden path: " + other_ + "/c.json");
  // A pick widens the scope of the text file operations only; the opener keeps its own.
  EXPECT_EQ(call("opener.open_path", json_path("path", saved)),
            "Not allowed to open path " + saved);
}

// The temporary folder can be opened along with its content, while a hidden folder and a link to
// the other volume cannot.
TEST_F(GrantTest, OpenPathScope) {
  struct Case {
    std::string path;
    bool admitted;
  };
  const Case cases[] = {
      {home_ + "/projects", true},   {home_ + "/Downloads", true}, {temp_, true},
      {temp_ + "/t.json", true},     {other_, false},              {home_ + "/.ssh", false},
      {home_ + "/projects/linkdir", false},
  };
  for (const Case& c : cases) {
    auto refusal = call("opener.open_path", json_path("path", c.path));
    if (c.admitted) {
      EXPECT_FALSE(refusal.has_value()) << c.path << ": " << *refusal;
    } else {
      // An empty optional never equals a string, so a wrongly admitted path fails here without
      // being dereferenced.
      EXPECT_EQ(refusal, "Not allowed to open path " + c.path);
    }
  }
}

// The same file is refused for reading in the text file table; revealing it is granted without
// regard to the path.
TEST_F(GrantTest, RevealIsNotScoped) {
  EXPECT_EQ(call("opener.reveal_item_in_dir", json_path("path", other_ + "/c.json")),
            std::nullopt);
}

TEST_F(GrantTest, UrlScopeOfTheOpener) {
  struct Case {
    std::string url;
    bool admitted;
  };
  const Case cases[] = {
      {"https://example.test/page", true}, {"http://127.0.0.1:8080/", true},
      {"mailto:someone@example.test", true}, {"tel:+15551234", true},
      {"file:///etc/passwd", false},       {"javascript:alert(1)", false},
      {"HTTPS://example.test", false},     {"ftp://example.test", false},
      {" https://example.test", false},    {"", false},
  };
  for (const Case& c : cases) {
    auto refusal = call("opener.open_url", json_path("url", c.url));
    if (c.admitted) {
      EXPECT_FALSE(refusal.has_value()) << c.url;
    } else {
      EXPECT_EQ(refusal, "Not allowed to open url " + c.url);
    }
  }
}

TEST_F(GrantTest, ShellOpenRule) {
  struct Case {
    std::string address;
    bool admitted;
  };
  const Case cases[] = {
      {"https://example.test", true}, {"http://ab", true},       {"mailto:a@b.test", true},
      {"tel:12", true},               {"https://a", false},      {"https://", false},
      {"https://-x.test", false},     {"tel:1", false},          {"mailto:", false},
      {"file:///etc/passwd", false},  {"ssh://host.test", false}, {"https://ab\nrm -rf", false},
      {"https://_x", true},           {"mailto:a", false},        {"tel:1\n2", false},
      {"https://a.b\r", false},       {"httpx://ab", false},      {"https:/ab", false},
      {"https://a\xc3\xa9", true},    {"https://\xc3\xa9a", false},
  };
  // The hand-written matcher must agree with the rule its refusal shows.
  const std::regex rule(kobu::config::kShellOpenRule, std::regex::ECMAScript);
  for (const Case& c : cases) {
    // regex_match must consume the whole address, and the dot does not match a line break, so even
    // a trailing carriage return makes a row fail.
    EXPECT_EQ(std::regex_match(c.address, rule), c.admitted) << c.address;
  }
  // The text is spelled out instead of being built from kShellOpenRule, so a changed rule shows up
  // as a failure.
  const std::string rule_text =
      "Scoped command argument at position 0 was found, but failed regex validation "
      "^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+";
  for (const Case& c : cases) {
    auto refusal = call("shell.open", json_path("path", c.address));
    if (c.admitted) {
      EXPECT_FALSE(refusal.has_value()) << c.address;
    } else {
      EXPECT_EQ(refusal, rule_text) << c.address;
    }
  }
  // Long addresses (a long query, say) are judged like short ones, without exhausting the
  // stack as a backtracking matcher would.
  const std::string long_address = "https://example.test/?q=" + std::string(1 << 20, 'x');
  // The address holds more than a million characters and goes only to the authority, never to
  // std::regex above.
  EXPECT_FALSE(call("shell.open", json_path("path", long_address)).has_value());
  // The line break is the very last character, so the matcher has to read to the end before it can
  // admit.
  EXPECT_EQ(call("shell.open", json_path("path", long_address + "\n")), rule_text);
}

// Without a readable path or address the scope cannot be judged, so the call is refused with a
// decoding message that names the field and the operation.
TEST_F(GrantTest, ScopedOperationsRefuseUndecodableArguments) {
  EXPECT_EQ(call("fs.read_text_file", "{}"),
            "invalid args `path` for command `fs.read_text_file`: missing field `path`");
  EXPECT_EQ(call("opener.open_url", "{\"url\":5}"),
            "invalid args `url` for command `opener.open_url`: invalid type: integer `5`, "
            "expected a string");
}

}  // namespace
