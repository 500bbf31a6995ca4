/*
 * Converts the display records between typed_json values and nlohmann JSON. Each decoder lists the
 * members it expects on a Record, and finish then walks the object and fills the output; the
 * writers build ordered objects under the same member names, nested records first. A store written
 * here is read back by the decoders, so a member name must change on both sides together.
 */
#include "src/response_display/display_records.h"

#include "src/typed_json/compact_writer.h"

namespace kobu::response_display {

using typed_json::Record;
using typed_json::Value;

void decode(const Value& v, StoredResponseInfo& out) {
  Record r(v, "StoredResponseInfo");
  // These calls register the members and their targets; the values are read in finish, so leaving
  // finish out would leave the output untouched. Members not listed here are skipped there.
  r.field("status", out.status)
      .field("statusText", out.status_text)
      .field("ok", out.ok)
      .field("timeMs", out.time_ms)
      .field("sizeBytes", out.size_bytes)
      .field("headers", out.headers)
      .field("body", out.body)
      .field("contentType", out.content_type);
  r.finish();
}

void decode(const Value& v, StoredFailedRequest& out) {
  Record r(v, "StoredFailedRequest");
  r.field("method", out.method).field("url", out.url);
  r.finish();
}

void decode(const Value& v, ResponseDisplayEntry& out) {
  Record r(v, "ResponseDisplayEntry");
  r.field("response", out.response)
      .field("errorMessage", out.error_message)
      .field("failedRequest", out.failed_request)
      .field("cancelled", out.cancelled);
  // When finish throws, members read before the fault may already be set, so a caller must discard
  // the output, as read_store does by returning a fresh store.
  r.finish();
}

void decode(const Value& v, DisplayStore& out) {
  Record r(v, "DisplayStore");
  r.field("day", out.day).field("order", out.order).field("entries", out.entries);
  r.finish();
}

namespace {

nlohmann::ordered_json to_json(const StoredResponseInfo& r) {
  // Starting from an explicit object makes a response without headers write {} where a
  // default-constructed value would write null. Header order follows the unordered map and is not
  // fixed.
  nlohmann::ordered_json headers = nlohmann::ordered_json::object();
  for (const auto& [name, value] : r.headers) headers[name] = value;
  nlohmann::ordered_json j;
  j["status"] = r.status;
  j["statusText"] = r.status_text;
  j["ok"] = r.ok;
  j["timeMs"] = r.time_ms;
  j["sizeBytes"] = r.size_bytes;
  j["headers"] = std::move(headers);
  j["body"] = r.body;
  j["contentType"] = r.content_type;
  return j;
}

nlohmann::ordered_json order_json(const std::vector<std::string>& order) {
  // An explicit array, so that an empty order is written as [] and not null.
  nlohmann::ordered_json j = nlohmann::ordered_json::array();
  for (const auto& key : order) j.push_back(key);
  return j;
}

}  // namespace

nlohmann::ordered_json to_json(const ResponseDisplayEntry& e) {
  nlohmann::ordered_json j;
  // A default-constructed ordered_json is null, so an absent response still leaves its member in
  // the output.
  j["response"] = e.response ? to_json(*e.response) : nlohmann::ordered_json();
  j["errorMessage"] = e.error_message ? nlohmann::ordered_json(*e.error_message) : nlohmann::ordered_json();
  if (e.failed_request) {
    nlohmann::ordered_json f;
    f["method"] = e.failed_request->method;
    f["url"] = e.failed_request->url;
    j["failedRequest"] = std::move(f);
  } else {
    j["failedRequest"] = nullptr;
  }
  j["cancelled"] = e.cancelled;
  return j;
}

nlohmann::ordered_json entries_json(const Entries& entries) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  // The members come out in the unordered map's iteration order, which may differ between runs;
  // the sequence of keys is carried by the separate "order" array.
  for (const auto& [key, entry] : entries) j[key] = to_json(entry);
  return j;
}

nlohmann::ordered_json to_json(const DisplayStore& store) {
  nlohmann::ordered_json j;
  j["day"] = store.day;
  j["order"] = order_json(store.order);
  j["entries"] = entries_json(store.entries);
  return j;
}

// Has the same two members as the stored form but leaves out the day.
nlohmann::ordered_json snapshot_json(const std::vector<std::string>& order, const Entries& entries) {
  nlohmann::ordered_json j;
  j["order"] = order_json(order);
  j["entries"] = entries_json(entries);
  return j;
}

std::string compact(const nlohmann::ordered_json& json) {
  return typed_json::write_compact(json);
}

}  // namespace kobu::response_display
