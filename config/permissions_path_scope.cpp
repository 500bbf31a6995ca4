#include "config/permissions_path_scope.h"

#include <filesystem>
#include <system_error>

namespace kobu::config {

namespace fs = std::filesystem;

std::string resolve_for_scope(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return {};
  fs::path p(path);
  if (!p.is_absolute()) return {};
  std::error_code ec;
  // weakly_canonical resolves every existing leading part (symbolic links included) and
  // normalises the rest, so neither a link nor ".." in a new path can leave a scope.
  fs::path resolved = fs::weakly_canonical(p, ec);
  if (ec) return {};
  std::string out = resolved.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

namespace {

bool below(const std::string& dir, const std::string& path) {
  if (dir.empty() || path.empty()) return false;
  if (path == dir) return true;
  std::string prefix = dir == "/" ? dir : dir + "/";
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  // Wildcards never match a hidden component.
  size_t pos = prefix.size();
  while (pos < path.size()) {
    if (path[pos] == '.') return false;
    size_t next = path.find('/', pos);
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  return true;
}

void add_dir(std::vector<std::string>& list, const std::string& dir) {
  std::string resolved = resolve_for_scope(dir);
  if (!resolved.empty()) list.push_back(resolved);
}

}  // namespace

PathScopes::PathScopes(const ScopeDirectories& dirs) {
  for (const std::string* dir : {&dirs.home, &dirs.downloads, &dirs.documents, &dirs.desktop,
                                 &dirs.app_data}) {
    add_dir(read_, *dir);
    add_dir(write_, *dir);
    add_dir(open_, *dir);
  }
  // The temporary directory may be read and opened, never written.
  add_dir(read_, dirs.temp);
  add_dir(open_, dirs.temp);
}

bool PathScopes::admits(PathRight right, const std::string& path) const {
  const std::string resolved = resolve_for_scope(path);
  if (resolved.empty()) return false;
  const std::vector<std::string>& dirs =
      right == PathRight::read ? read_ : right == PathRight::write ? write_ : open_;
  for (const std::string& dir : dirs) {
    if (below(dir, resolved)) return true;
  }
  if (right == PathRight::open) return false;
  std::lock_guard<std::mutex> lock(picked_lock_);
  return picked_.count(resolved) > 0;
}

void PathScopes::add_picked_file(const std::string& path) {
  std::string resolved = resolve_for_scope(path);
  if (resolved.empty()) return;
  std::lock_guard<std::mutex> lock(picked_lock_);
  picked_.insert(resolved);
}

}  // namespace kobu::config
