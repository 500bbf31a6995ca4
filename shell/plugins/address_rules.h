// What the URL opener and the system shell hand to the system handler, beyond their
// scheme rules: an address that a handler could read as more than one (line breaks,
// NUL), or a mail draft that would attach a local file, is refused.
#pragma once

#include <string_view>

namespace kobu::plugins {

bool address_safe_to_open(std::string_view address);

}  // namespace kobu::plugins
