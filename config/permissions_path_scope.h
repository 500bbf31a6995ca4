// Directory scopes of the text-file and open-path operations, plus the files the user
// picked in an open or save dialog during this run.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace kobu::config {

// The base directories the scopes are built from; an empty entry is left out.
struct ScopeDirectories {
  std::string home;
  std::string downloads;
  std::string documents;
  std::string desktop;
  std::string app_data;
  std::string temp;
};

enum class PathRight { read, write, open };

class PathScopes {
 public:
  explicit PathScopes(const ScopeDirectories& dirs);

  // Paths are judged by where they lead: every symbolic link is resolved, a dangling one
  // included, and a part that does not exist yet is kept as written. Below a scope
  // directory no component may begin with ".". Relative paths are never admitted.
  bool admits(PathRight right, const std::string& path) const;

  // A file chosen in an open or save dialog: readable and writable for the rest of the run.
  void add_picked_file(const std::string& path);

 private:
  std::vector<std::string> read_;
  std::vector<std::string> write_;
  std::vector<std::string> open_;
  mutable std::mutex picked_lock_;
  std::set<std::string> picked_;
};

// The resolved form used for every comparison ("" when the path is not absolute or
// cannot be resolved).
std::string resolve_for_scope(const std::string& path);

}  // namespace kobu::config
