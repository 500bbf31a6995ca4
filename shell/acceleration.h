// Whether the web view composites with GL. Where only software GL exists (no GPU render
// node, as under Xvfb, in many virtual machines and remote desktops) GL compositing
// compiles shaders on the first launch and keeps CPU cores busy for every frame, so the
// page is painted without it there.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kobu::shell {

enum class Acceleration { Always, Never };

struct AccelerationInputs {
  // $KOBU_HARDWARE_ACCELERATION: "always" or "never" overrides the choice.
  std::optional<std::string_view> override_value;
  // $LIBGL_ALWAYS_SOFTWARE: Mesa told to render in software.
  std::optional<std::string_view> always_software;
  bool has_render_node = false;
  // Driven by WebDriver (test builds): its screenshots wait for the next frame, which a
  // page painted without compositing only makes once something on it changes.
  bool automation = false;
};

Acceleration choose_acceleration(const AccelerationInputs& inputs);

// Whether `dri_dir` holds a render node ("renderD…") this process may open.
bool has_render_node(const std::filesystem::path& dri_dir = "/dev/dri");

// The inputs from this process's environment and devices.
AccelerationInputs acceleration_inputs();

}  // namespace kobu::shell
