// The scripts the plug-ins add to the page: shortcut suppression and link-click handling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kobu::plugins {

// Groups of the shortcut-suppression flag word.
inline constexpr std::uint32_t kShortcutFind = 0x001;
inline constexpr std::uint32_t kShortcutCaretBrowsing = 0x002;
inline constexpr std::uint32_t kShortcutDevTools = 0x004;
inline constexpr std::uint32_t kShortcutDownloads = 0x008;
inline constexpr std::uint32_t kShortcutFocusMove = 0x010;
inline constexpr std::uint32_t kShortcutReload = 0x020;
inline constexpr std::uint32_t kShortcutViewSource = 0x040;
inline constexpr std::uint32_t kShortcutOpen = 0x080;
inline constexpr std::uint32_t kShortcutPrint = 0x100;
inline constexpr std::uint32_t kShortcutContextMenu = 0x200;
// The set the application runs with.
inline constexpr std::uint32_t kAppShortcutFlags = 0x1EC;

struct Shortcut {
  std::string key;  // the event's key value, lower-cased
  bool alt = false, ctrl = false, meta = false, shift = false;
};

// The exact combinations the flag word suppresses (the context menu aside).
std::vector<Shortcut> suppressed_shortcuts(std::uint32_t flags);

// For every page and frame, whatever its origin.
std::string shortcut_suppression_script(std::uint32_t flags);

// The system shell's click handler on the page body: "_blank" links only.
std::string shell_link_script();
// The opener's click handler on the window: "_blank" links or Ctrl/Shift clicks.
std::string opener_link_script();

// Defines window.__KOBU_IPC__.credentials as the frozen `snapshot_json`, in the top frame
// of a page whose origin is one of `origins` ("scheme://host[:port]"), port included:
// the user-script patterns that let it run cannot name a port.
std::string credential_snapshot_script(const std::string& snapshot_json, const std::vector<std::string>& origins);

// The user-script patterns that let that script run in the pages of `origins`.
std::vector<std::string> credential_snapshot_patterns(const std::vector<std::string>& origins);

}  // namespace kobu::plugins
