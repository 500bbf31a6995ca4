/*
 * Checks two decisions about rendering. choose_acceleration turns two optional strings, a
 * render-node flag and an automation flag into an Acceleration, and a table of inputs pins down
 * which one wins. has_render_node looks into a directory for a node it can open; its test adds
 * files to one temporary directory step by step, so each expectation depends on the steps before
 * it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shell/acceleration.h"
#include "tests/support/test_files.h"

namespace kobu::shell {
namespace {

TEST(Acceleration, SoftwareOnlyRendersWithoutGlUnlessOverridden) {
  using A = Acceleration;
  struct Case {
    std::optional<std::string_view> override_value;
    std::optional<std::string_view> always_software;
    bool render_node;
    A want;
    bool automation = false;
  };
  // The rows fix a precedence: "always" or "never" as override wins, then automation gives Always,
  // then a set always_software gives Never, then the render node decides. "sometimes" is no known
  // override and falls through, so it gives Never without a node and Always with one.
  const Case cases[] = {
      {std::nullopt, std::nullopt, true, A::Always},
      {std::nullopt, std::nullopt, false, A::Never},
      {std::nullopt, "1", true, A::Never},
      {std::nullopt, "true", true, A::Never},
      {std::nullopt, "0", true, A::Always},
      {std::nullopt, "false", true, A::Always},
      {std::nullopt, "", true, A::Always},
      {"always", std::nullopt, false, A::Always},
      {"always", "1", false, A::Always},
      {"never", std::nullopt, true, A::Never},
      {"sometimes", std::nullopt, false, A::Never},
      {"sometimes", std::nullopt, true, A::Always},
      {std::nullopt, std::nullopt, false, A::Always, true},
      {std::nullopt, "1", false, A::Always, true},
      {"never", std::nullopt, false, A::Never, true},
  };
  for (const Case& c : cases) {
    AccelerationInputs in{c.override_value, c.always_software, c.render_node, c.automation};
    EXPECT_EQ(choose_acceleration(in), c.want)
        << c.override_value.value_or("(unset)") << " " << c.always_software.value_or("(unset)")
        << " " << c.render_node << " " << c.automation;
  }
}

TEST(Acceleration, RenderNodeOnlyWhenOneCanBeOpened) {
  const std::filesystem::path dir = test_support::make_temp_dir("kobu-dri-");
  // With an empty path, dir / "card0" would be a file in the working directory, so the test has to
  // stop here.
  ASSERT_FALSE(dir.empty());
  EXPECT_FALSE(has_render_node(dir / "missing"));
  std::ofstream(dir / "card0").put('x');
  EXPECT_FALSE(has_render_node(dir)) << "a display node alone renders nothing";
  std::ofstream(dir / "renderD128").put('x');
  EXPECT_TRUE(has_render_node(dir));
  if (geteuid() != 0) {  // root opens anything
    // Mode 0 denies even the owner, so the node exists but cannot be opened. Removing it later
    // needs rights on the directory only.
    chmod((dir / "renderD128").c_str(), 0);
    EXPECT_FALSE(has_render_node(dir)) << "a node this user may not open";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kobu::shell
