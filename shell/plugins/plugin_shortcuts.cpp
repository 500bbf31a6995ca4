// Shortcut suppression: a script on every page and frame, whatever its origin.
#include "shell/plugins/page_scripts.h"
#include "shell/plugins/plugins.h"

namespace kobu::plugins {

shell::Plugin shortcut_plugin(std::uint32_t flags) {
  return {"prevent-default", [flags](shell::PluginContext& context) {
            shell::PageScript script;
            script.source = shortcut_suppression_script(flags);
            script.all_frames = true;
            script.any_origin = true;
            context.add_page_script(std::move(script));
          }};
}

}  // namespace kobu::plugins
