#include "http_engine/system_proxy.h"

#include <gio/gio.h>

#include "http_engine/proxy_url.h"

namespace kobu::http_engine {
namespace {

GSettings* open_schema(const char* id) {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return nullptr;
  // g_settings_new aborts on a missing schema, so look it up first.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
  if (!schema) return nullptr;
  GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
  g_settings_schema_unref(schema);
  return settings;
}

bool valid_utf8(const char* s) { return g_utf8_validate(s, -1, nullptr); }

}  // namespace

std::optional<OsProxyEntry> read_os_proxy_entry() {
  GSettings* root = open_schema("org.gnome.system.proxy");
  if (!root) return std::nullopt;
  OsProxyEntry entry;
  gchar* mode = g_settings_get_string(root, "mode");
  bool manual = mode && std::string(mode) == "manual";
  g_free(mode);
  g_object_unref(root);
  if (!manual) return entry;
  for (const char* child : {"org.gnome.system.proxy.socks", "org.gnome.system.proxy.https",
                            "org.gnome.system.proxy.http"}) {
    GSettings* s = open_schema(child);
    if (!s) continue;
    gchar* host = g_settings_get_string(s, "host");
    gint port = g_settings_get_int(s, "port");
    g_object_unref(s);
    std::string h = host ? host : "";
    g_free(host);
    if (!h.empty()) {
      entry.enabled = true;
      entry.host = h;
      entry.port = port < 0 ? 0 : static_cast<unsigned>(port);
      return entry;
    }
  }
  return entry;
}

std::vector<std::string> system_proxy_candidates(
    const std::optional<OsProxyEntry>& entry,
    const std::function<const char*(const char*)>& get_env) {
  std::vector<std::string> out;
  if (entry && entry->enabled && !entry->host.empty()) {
    std::string hostport = entry->host + ":" + std::to_string(entry->port);
    out.push_back("http://" + hostport);
    out.push_back("socks5://" + hostport);
  }
  for (const char* name : {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) {
    const char* value = get_env(name);
    if (value && *value && valid_utf8(value)) out.emplace_back(value);
  }
  return out;
}

ClientSettings system_proxy_settings(const std::vector<std::string>& candidates) {
  ClientSettings settings;
  for (const auto& candidate : candidates) {
    if (auto target = accept_proxy_url(candidate)) {
      settings.mode = ClientSettings::Proxy::Fixed;
      settings.proxy = std::move(target);
      return settings;
    }
  }
  // Nothing usable: on this platform the environment was the only other source, and each of
  // its values has just been refused, so no proxy serves. libcurl's own reading of the same
  // variables would accept some of them (socks4://, a bare junk text) and is kept off.
  settings.mode = ClientSettings::Proxy::None;
  return settings;
}

}  // namespace kobu::http_engine
