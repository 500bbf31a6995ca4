// The shell plug-ins of the application and the permission authority that guards them.
#pragma once

#include <memory>

#include "config/app_config.h"
#include "config/permissions.h"
#include "shell/app.h"

namespace kobu::plugins {

// The grants of `main` with the scopes built from this user's directories; one for the
// whole run, shared with the dialogs (which add the files the user picks).
std::shared_ptr<const config::GrantAuthority> permission_authority();

// Registers the plug-ins in their order: the shell's own operations (application, paths,
// window, web view, credential store, file drops), then system shell, native dialogs,
// file system, opener (link clicks on), process, self-updater and shortcut suppression.
void register_plugins(shell::Builder& builder, const config::AppConfig& config);

// One plug-in each (plugin_*.cpp).
shell::Plugin desktop_plugin(const config::AppConfig& config);
shell::Plugin system_shell_plugin();
shell::Plugin dialog_plugin();
shell::Plugin fs_plugin();
shell::Plugin opener_plugin();
shell::Plugin process_plugin();
shell::Plugin updater_plugin(const config::AppConfig& config);
shell::Plugin shortcut_plugin(std::uint32_t flags);

}  // namespace kobu::plugins
