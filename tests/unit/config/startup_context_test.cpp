/*
 * Checks that version texts are parsed strictly and that the startup context carries the given
 * table, version, icon and window.
 */
#include <gtest/gtest.h>

#include "config/startup_context.h"

namespace kobu::config {
namespace {

TEST(SemanticVersion, ParsesOnlyWellFormedVersions) {
  auto v = parse_semantic_version("1.0.7");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->major, 1u);
  EXPECT_EQ(v->minor, 0u);
  EXPECT_EQ(v->patch, 7u);
  EXPECT_TRUE(parse_semantic_version("10.20.30-beta.1+build.5"));
  for (const char* bad : {"", "1", "1.0", "1.0.", "1..7", "01.0.7", "1.0.7.1", "a.b.c", "-1.0.7"}) {
    EXPECT_FALSE(parse_semantic_version(bad)) << bad;
  }
}

TEST(StartupContext, CarriesTheTableAndTheIcon) {
  EmbeddedTable table{};
  StartupContext context = inner(table, nullptr);
  EXPECT_EQ(context.assets, &table);
  EXPECT_EQ(context.version.patch, 7u);
  EXPECT_EQ(context.icon_rgba.size(), 4096u);
  EXPECT_EQ(context.config->windows.size(), 1u);
}

}  // namespace
}  // namespace kobu::config
