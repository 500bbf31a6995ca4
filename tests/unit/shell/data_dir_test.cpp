/*
 * Checks how resolve_app_data_dir builds the data directory from two environment values and an
 * application id.
 */
#include <gtest/gtest.h>

#include "shell/data_dir.h"

namespace kobu::shell {
namespace {

TEST(AppDataDir, XdgDataHomeElseHomeElseNone) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> want;
  };
  // Only an absolute path counts. An empty or relative XDG value is treated as unset, so HOME with
  // .local/share is used; when HOME is unusable too, the result is nullopt and not a relative
  // path.
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/com.kobu.desktop"},
      {nullptr, "/home/u", "/home/u/.local/share/com.kobu.desktop"},
      {"", "/home/u", "/home/u/.local/share/com.kobu.desktop"},
      {"relative/data", "/home/u", "/home/u/.local/share/com.kobu.desktop"},
      {nullptr, "", std::nullopt},
      {nullptr, nullptr, std::nullopt},
      {"relative", "also-relative", std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = resolve_app_data_dir(c.xdg, c.home, "com.kobu.desktop");
    if (c.want) {
      ASSERT_TRUE(got) << (c.xdg ? c.xdg : "(unset)");
      EXPECT_EQ(got->string(), *c.want);
    } else {
      EXPECT_FALSE(got) << got->string();
    }
  }
}

}  // namespace
}  // namespace kobu::shell
