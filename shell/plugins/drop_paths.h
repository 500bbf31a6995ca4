// The local paths of a file drop (a text/uri-list).
#pragma once

#include <string>
#include <vector>

namespace kobu::plugins {

// Comments and non-file URIs are left out; percent escapes are decoded.
std::vector<std::string> paths_from_uri_list(const std::string& uri_list);

}  // namespace kobu::plugins
