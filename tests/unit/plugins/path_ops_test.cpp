/*
 * Checks the path operations offered to the page, in two groups. The lexical helpers work on the
 * text of a path alone, so the paths used need not exist. The base directories depend on the
 * environment, which that test sets before its first lookup.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/plugins/path_ops.h"

using namespace kobu::plugins;

namespace {

TEST(PathOps, LexicalHelpers) {
  struct Case {
    std::vector<std::string> parts;
    std::string joined;
  };
  // A ".." removes the part before it, stops at the root, and stays when nothing is left to
  // remove: "a", "..", ".." ends as "..". Joining empty parts gives "." and not an empty string.
  const Case joins[] = {
      {{"/home/u/Downloads", "kobu-setup.dmg"}, "/home/u/Downloads/kobu-setup.dmg"},
      {{"/home/u/Downloads/", "My App.dmg"}, "/home/u/Downloads/My App.dmg"},
      {{"/a", "b/../c", "./d"}, "/a/c/d"},
      {{"/a", "../../.."}, "/"},
      {{"a", "..", ".."}, ".."},
      {{"", ""}, "."},
  };
  for (const Case& c : joins) EXPECT_EQ(join_paths(c.parts), c.joined);

  // An absolute part discards what came before it, so "/x/y" and "../z" have no effect on the
  // result.
  EXPECT_EQ(resolve_paths({"/x/y", "../z", "/abs", "w"}), "/abs/w");
  EXPECT_EQ(dirname_of("/home/u/file.json"), "/home/u");
  EXPECT_EQ(dirname_of("/home/u/dir/"), "/home/u");
  EXPECT_EQ(dirname_of("/file"), "/");
  EXPECT_EQ(dirname_of("file"), ".");
  EXPECT_EQ(basename_of("/home/u/report.pdf"), "report.pdf");
  EXPECT_EQ(basename_of("/home/u/report.pdf", ".pdf"), "report");
  EXPECT_EQ(basename_of("/home/u/dir/"), "dir");
  // The text after the last dot counts, without the dot; a leading dot, as in ".profile", starts a
  // name and not an extension.
  EXPECT_EQ(extname_of("/a/b.tar.gz"), "gz");
  EXPECT_EQ(extname_of("/a/.profile"), "");
  EXPECT_EQ(extname_of("/a/noext"), "");
}

TEST(PathOps, BaseDirectoriesFollowTheXdgLocations) {
  // GLib reads these once, on first use, which is here.
  setenv("HOME", "/tmp/kobu-path-home", 1);
  setenv("XDG_DATA_HOME", "/tmp/kobu-path-home/data", 1);
  EXPECT_EQ(base_directory("appData"), std::string(getenv("XDG_DATA_HOME")) + "/com.kobu.desktop");
  EXPECT_EQ(base_directory("home"), std::string(getenv("HOME")));
  auto downloads = base_directory("download");
  ASSERT_TRUE(downloads);
  EXPECT_FALSE(downloads->empty());
  // An unknown name gives no value, not an empty path.
  EXPECT_FALSE(base_directory("nowhere"));
  auto dirs = scope_directories();
  EXPECT_EQ(dirs.app_data, *base_directory("appData"));
  EXPECT_FALSE(dirs.temp.empty());
}

}  // namespace
