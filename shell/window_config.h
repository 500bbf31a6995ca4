// The settings a window is created with.
#pragma once

#include <string>

namespace kobu::shell {

struct Size {
  int width = 0;
  int height = 0;
};

struct WindowConfig {
  std::string label;
  std::string title;
  std::string page;  // path of the embedded page to load, e.g. "index.html"
  Size inner_size;
  Size min_size;
  Size max_size;
  bool resizable = true;
  bool developer_tools = false;
};

}  // namespace kobu::shell
