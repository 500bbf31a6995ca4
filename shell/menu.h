// The application menu as data: host/ describes it, the platform layer renders it.
#pragma once

#include <string>
#include <vector>

namespace kobu::shell {

// Standard items only: each performs the platform's own action (the About panel,
// quitting at once, editing commands on the focused web content).
enum class MenuItemKind { About, Separator, Quit, Undo, Redo, Cut, Copy, Paste, SelectAll };

struct MenuItem {
  MenuItemKind kind;
  std::string title;  // empty: the platform's default title
};

struct Submenu {
  std::string title;
  bool enabled = true;
  std::vector<MenuItem> items;
};

struct Menu {
  std::vector<Submenu> submenus;
};

}  // namespace kobu::shell
