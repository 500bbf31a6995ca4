/*
 * Chains the plug-ins onto the builder and holds the one permission authority whose path scopes
 * the dialog, file and opener operations share.
 */
#include "shell/plugins/plugins.h"

#include "shell/plugins/page_scripts.h"
#include "shell/plugins/path_ops.h"

namespace kobu::plugins {

std::shared_ptr<const config::GrantAuthority> permission_authority() {
  // Built on the first call, once even if threads race; later calls return the same object.
  static const auto authority = std::make_shared<const config::GrantAuthority>(
      std::make_shared<config::PathScopes>(scope_directories()));
  return authority;
}

void register_plugins(shell::Builder& builder, const config::AppConfig& config) {
  builder.plugin(desktop_plugin(config))
      .plugin(system_shell_plugin())
      .plugin(dialog_plugin())
      .plugin(fs_plugin())
      .plugin(opener_plugin())
      .plugin(process_plugin())
      .plugin(updater_plugin(config))
      .plugin(shortcut_plugin(kAppShortcutFlags));
}

}  // namespace kobu::plugins
