/*
 * Decides whether the web view composites with GL, by fixed precedence: the override, then
 * automation, then the software-rendering variable, then the presence of a render node. The
 * environment and devices are read in acceleration_inputs(), so the choice itself depends on its
 * argument alone.
 */
#include "shell/acceleration.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace kobu::shell {

namespace {

// The view points into the environment's own storage, so it holds only until that variable is
// changed.
std::optional<std::string_view> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string_view(value);
}

bool truthy(std::string_view value) {
  return !value.empty() && value != "0" && value != "false";
}

}  // namespace

Acceleration choose_acceleration(const AccelerationInputs& inputs) {
  // An unset override equals neither word, and any other text falls through to the checks below.
  if (inputs.override_value == "always") return Acceleration::Always;
  if (inputs.override_value == "never") return Acceleration::Never;
  if (inputs.automation) return Acceleration::Always;
  // With the variable set to "0" or "false" the render node still decides.
  if (inputs.always_software && truthy(*inputs.always_software)) return Acceleration::Never;
  return inputs.has_render_node ? Acceleration::Always : Acceleration::Never;
}

bool has_render_node(const std::filesystem::path& dri_dir) {
  std::error_code ec;
  // A missing or unreadable directory sets ec instead of throwing, which ends the loop and counts
  // as no render node.
  for (std::filesystem::directory_iterator it(dri_dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("renderD", 0) == 0 && access(it->path().c_str(), R_OK | W_OK) == 0) {
      return true;
    }
  }
  return false;
}

// Leaves automation at its default of false, as nothing read here tells of it.
AccelerationInputs acceleration_inputs() {
  AccelerationInputs inputs;
  inputs.override_value = env("KOBU_HARDWARE_ACCELERATION");
  inputs.always_software = env("LIBGL_ALWAYS_SOFTWARE");
  inputs.has_render_node = has_render_node();
  return inputs;
}

}  // namespace kobu::shell
