/*
 * Stores what the application is built from: plug-ins add up in call order, while a later setup()
 * or commands() replaces the earlier one.
 */
#include <utility>

#include "shell/app.h"

namespace kobu::shell {

Builder::Builder(int argc, char** argv) : argc_(argc), argv_(argv) {}

Builder& Builder::plugin(Plugin plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::commands(CommandHandler handler) {
  commands_ = std::move(handler);
  return *this;
}

}  // namespace kobu::shell
