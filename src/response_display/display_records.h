// The records of the response display store and their JSON forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/typed_json/typed_json.h"

namespace kobu::response_display {

struct StoredResponseInfo {
  std::uint16_t status = 0;
  std::string status_text;
  bool ok = false;
  double time_ms = 0;
  std::uint64_t size_bytes = 0;
  std::unordered_map<std::string, std::string> headers;
  std::string body;
  std::string content_type;
};

struct StoredFailedRequest {
  std::string method;
  std::string url;
};

struct ResponseDisplayEntry {
  std::optional<StoredResponseInfo> response;
  std::optional<std::string> error_message;
  std::optional<StoredFailedRequest> failed_request;
  bool cancelled = false;

  // Nothing to show: no response, no error text, not cancelled. A failed request
  // alone does not count.
  bool empty() const { return !response && !error_message && !cancelled; }
};

using Entries = std::unordered_map<std::string, ResponseDisplayEntry>;

struct DisplayStore {
  std::string day;
  std::vector<std::string> order;
  Entries entries;
};

// Readers (typed_json); a repeated field of a record is refused.
void decode(const typed_json::Value& v, StoredResponseInfo& out);
void decode(const typed_json::Value& v, StoredFailedRequest& out);
void decode(const typed_json::Value& v, ResponseDisplayEntry& out);
void decode(const typed_json::Value& v, DisplayStore& out);

// Writers, members in their fixed order, every entry member present (null when absent).
nlohmann::ordered_json to_json(const ResponseDisplayEntry& entry);
nlohmann::ordered_json entries_json(const Entries& entries);
nlohmann::ordered_json to_json(const DisplayStore& store);
// The load answer: "order" then "entries".
nlohmann::ordered_json snapshot_json(const std::vector<std::string>& order, const Entries& entries);

// Compact JSON text as written to the file and answered to the page.
std::string compact(const nlohmann::ordered_json& json);

}  // namespace kobu::response_display
