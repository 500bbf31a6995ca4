// The shell operations granted to the window `main` for pages of the embedded files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kobu::config {

// Every granted operation name, as "plugin.operation".
const std::vector<std::string>& granted_operations();

// True when `operation` is granted to `window_label` for a page of the given origin kind.
bool is_granted(std::string_view window_label, bool local_page, std::string_view operation);

}  // namespace kobu::config
