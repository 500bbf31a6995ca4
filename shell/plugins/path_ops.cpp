#include "shell/plugins/path_ops.h"

#include <glib.h>
#include <unistd.h>

#include <vector>

namespace kobu::plugins {

namespace {

constexpr const char* kIdentifier = "com.kobu.desktop";

std::string str(const char* s) { return s ? s : ""; }

std::optional<std::string> special(GUserDirectory which, const char* fallback_name) {
  std::string dir = str(g_get_user_special_dir(which));
  if (dir.empty()) dir = str(g_get_home_dir()) + "/" + fallback_name;
  return dir;
}

std::string app_dir(const char* base) { return str(base) + "/" + kIdentifier; }

}  // namespace

std::optional<std::string> base_directory(const std::string& name) {
  if (name == "home") return str(g_get_home_dir());
  if (name == "download") return special(G_USER_DIRECTORY_DOWNLOAD, "Downloads");
  if (name == "document") return special(G_USER_DIRECTORY_DOCUMENTS, "Documents");
  if (name == "desktop") return special(G_USER_DIRECTORY_DESKTOP, "Desktop");
  if (name == "picture") return special(G_USER_DIRECTORY_PICTURES, "Pictures");
  if (name == "audio") return special(G_USER_DIRECTORY_MUSIC, "Music");
  if (name == "video") return special(G_USER_DIRECTORY_VIDEOS, "Videos");
  if (name == "public") return special(G_USER_DIRECTORY_PUBLIC_SHARE, "Public");
  if (name == "template") return special(G_USER_DIRECTORY_TEMPLATES, "Templates");
  if (name == "temp") return str(g_get_tmp_dir());
  if (name == "config") return str(g_get_user_config_dir());
  if (name == "data" || name == "localData") return str(g_get_user_data_dir());
  if (name == "cache") return str(g_get_user_cache_dir());
  if (name == "appData" || name == "appLocalData") return app_dir(g_get_user_data_dir());
  if (name == "appConfig") return app_dir(g_get_user_config_dir());
  if (name == "appCache") return app_dir(g_get_user_cache_dir());
  if (name == "appLog") return app_dir(g_get_user_data_dir()) + "/logs";
  return std::nullopt;
}

config::ScopeDirectories scope_directories() {
  config::ScopeDirectories dirs;
  dirs.home = base_directory("home").value_or("");
  dirs.downloads = base_directory("download").value_or("");
  dirs.documents = base_directory("document").value_or("");
  dirs.desktop = base_directory("desktop").value_or("");
  dirs.app_data = base_directory("appData").value_or("");
  dirs.temp = base_directory("temp").value_or("");
  return dirs;
}

std::string normalize_path(const std::string& path) {
  const bool absolute = !path.empty() && path[0] == '/';
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string part = path.substr(pos, next - pos);
    if (part.empty() || part == ".") {
      // skip
    } else if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
    } else {
      parts.push_back(part);
    }
    pos = next + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
  if (out.empty()) out = ".";
  return out;
}

std::string join_paths(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += "/";
    joined += part;
  }
  return normalize_path(joined);
}

std::string resolve_paths(const std::vector<std::string>& parts) {
  std::string current;
  if (char* cwd = getcwd(nullptr, 0)) {
    current = cwd;
    free(cwd);
  }
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    current = part[0] == '/' ? part : current + "/" + part;
  }
  return normalize_path(current.empty() ? "/" : current);
}

namespace {

std::string trim_trailing(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

std::string dirname_of(const std::string& path) {
  std::string p = trim_trailing(path);
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return trim_trailing(p.substr(0, slash));
}

std::string basename_of(const std::string& path, const std::string& strip_ext) {
  std::string p = trim_trailing(path);
  if (p == "/") return "";
  size_t slash = p.rfind('/');
  std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  if (!strip_ext.empty() && base.size() > strip_ext.size() &&
      base.compare(base.size() - strip_ext.size(), strip_ext.size(), strip_ext) == 0) {
    base.resize(base.size() - strip_ext.size());
  }
  return base;
}

std::string extname_of(const std::string& path) {
  std::string base = basename_of(path);
  size_t dot = base.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  return base.substr(dot + 1);
}

}  // namespace kobu::plugins
