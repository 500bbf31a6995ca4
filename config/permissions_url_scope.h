// Address rules of the opener's URL opening and of the system shell's open.
#pragma once

#include <string_view>

namespace kobu::config {

// The opener's URL scope: "mailto:*", "tel:*", "http://*" or "https://*".
bool url_scope_admits(std::string_view url);

// The system shell's own rule for the address it opens.
extern const char kShellOpenRule[];
bool shell_open_admits(std::string_view address);

}  // namespace kobu::config
