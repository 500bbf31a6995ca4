#include "config/permissions_path_scope.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kobu::config {

namespace fs = std::filesystem;

std::string resolve_for_scope(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return {};
  fs::path p(path);
  if (!p.is_absolute()) return {};
  // Resolved one component at a time, like realpath, but a part that does not exist yet is
  // kept. Every symbolic link is followed, a dangling one included: the file a write would
  // create through it lies at its target, so that is what the scopes must see.
  std::vector<std::string> rest;
  for (const fs::path& part : p.relative_path()) rest.push_back(part.string());
  std::reverse(rest.begin(), rest.end());  // a stack: next component at the back
  fs::path done = "/";
  int links = 0;
  while (!rest.empty()) {
    std::string part = std::move(rest.back());
    rest.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      done = done.parent_path();
      continue;
    }
    fs::path next = done / part;
    std::error_code ec;
    fs::file_status st = fs::symlink_status(next, ec);
    if (ec && st.type() != fs::file_type::not_found) return {};
    if (st.type() != fs::file_type::symlink) {
      done = std::move(next);
      continue;
    }
    if (++links > 40) return {};  // a loop, as the kernel would report it
    fs::path target = fs::read_symlink(next, ec);
    if (ec || target.empty()) return {};
    if (target.is_absolute()) done = "/";
    std::vector<std::string> parts;
    for (const fs::path& t : target.relative_path()) parts.push_back(t.string());
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) rest.push_back(*it);
  }
  return done.string();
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
