/*
 * Reads, stores and clears named secrets through libsecret's blocking calls. Get, set and delete
 * first check the name against a fixed list, so an unknown one never reaches the service. An item
 * is found again by its "entry" attribute, which holds that name. The snapshot is put together
 * from one separate read per name.
 */
#include "shell/plugins/credential_store.h"

#include <libsecret/secret.h>

#include <nlohmann/json.hpp>

namespace kobu::plugins {

namespace {

const SecretSchema* schema() {
  // With SECRET_SCHEMA_NONE the schema name takes part in lookups, so changing it would leave
  // existing entries unfound. The null pair ends the attribute list.
  static const SecretSchema s = {
      "com.kobu.desktop.Credential",
      SECRET_SCHEMA_NONE,
      {{"entry", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// Takes ownership of the error and frees it; a null error still yields a text.
std::string failure(GError* error) {
  std::string text = "Credential store unavailable: ";
  text += error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

constexpr const char* kNames[] = {"memberSession", "customProxyPassword"};

}  // namespace

bool is_credential_name(std::string_view name) {
  for (const char* n : kNames) {
    if (name == n) return true;
  }
  return false;
}

CredentialRead credential_get(const std::string& name) {
  CredentialRead out;
  if (!is_credential_name(name)) {
    out.error = "Unknown credential entry: " + name;
    return out;
  }
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!service) {
    out.error = failure(error);
    return out;
  }
  GHashTable* attributes = secret_attributes_build(schema(), "entry", name.c_str(), nullptr);
  // No SECRET_SEARCH_UNLOCK: reading must never raise a prompt.
  GList* items = secret_service_search_sync(service, schema(), attributes,
                                            SECRET_SEARCH_LOAD_SECRETS, nullptr, &error);
  g_hash_table_unref(attributes);
  g_object_unref(service);
  // The error is tested rather than the list, because a null list is also the normal result when
  // nothing matches.
  if (error) {
    out.error = failure(error);
    g_list_free_full(items, g_object_unref);
    return out;
  }
  out.ok = true;
  // An item without a loaded secret, such as a locked one, is skipped and the first readable
  // secret wins. If there is none, ok is still true and value stays empty.
  for (GList* l = items; l && !out.value; l = l->next) {
    SecretValue* secret = secret_item_get_secret(SECRET_ITEM(l->data));
    if (!secret) continue;
    gsize length = 0;
    const gchar* bytes = secret_value_get(secret, &length);
    out.value = std::string(bytes, length);
    secret_value_unref(secret);
  }
  g_list_free_full(items, g_object_unref);
  return out;
}

std::optional<std::string> credential_set(const std::string& name, const std::string& value) {
  if (!is_credential_name(name)) return "Unknown credential entry: " + name;
  GError* error = nullptr;
  std::string label = "Kobu " + name;
  gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                               value.c_str(), nullptr, &error, "entry",
                                               name.c_str(), nullptr);
  if (!stored) return failure(error);
  return std::nullopt;
}

std::optional<std::string> credential_delete(const std::string& name) {
  if (!is_credential_name(name)) return "Unknown credential entry: " + name;
  GError* error = nullptr;
  secret_password_clear_sync(schema(), nullptr, &error, "entry", name.c_str(), nullptr);
  // The call's boolean result is not used: it is false also when nothing matched, so deleting an
  // absent entry counts as success.
  if (error) return failure(error);
  return std::nullopt;
}

std::string credential_snapshot_json() {
  nlohmann::json snapshot = nlohmann::json::object();
  for (const char* name : kNames) {
    CredentialRead read = credential_get(name);
    snapshot[name] = read.value ? nlohmann::json(*read.value) : nlohmann::json(nullptr);
  }
  // Invalid UTF-8 in a secret is replaced instead of making dump throw, and non-ASCII characters
  // are written as escapes.
  return snapshot.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace kobu::plugins
