// The path operations of the page: base directories and lexical path helpers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/permissions_path_scope.h"

namespace kobu::plugins {

// A base directory by the name the page uses ("download", "document", "desktop", "home",
// "appData", "temp", …); none when unknown or unresolvable.
std::optional<std::string> base_directory(const std::string& name);

// The directories the permission scopes are built from.
config::ScopeDirectories scope_directories();

// Collapses "//", "." and ".." without touching the file system; "" becomes ".".
std::string normalize_path(const std::string& path);
std::string join_paths(const std::vector<std::string>& parts);
// Joined onto the working directory, then normalised.
std::string resolve_paths(const std::vector<std::string>& parts);
std::string dirname_of(const std::string& path);
std::string basename_of(const std::string& path, const std::string& strip_ext = "");
std::string extname_of(const std::string& path);

}  // namespace kobu::plugins
