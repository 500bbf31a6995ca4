// One request-log entry: its record, how a send builds it, and its line form.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/request_log/credential_scrub.h"
#include "src/typed_json/typed_json.h"

namespace kobu::request_log {

struct RequestLogEntry {
  std::string timestamp_utc;
  std::string method;
  std::string url;
  std::uint16_t status = 0;
  std::string status_text;
  double time_ms = 0;
  std::uint64_t size_bytes = 0;
  std::optional<std::string> client_ip;
  std::optional<std::string> user_id;
  std::optional<std::string> user_label;
  bool use_proxy = false;
  std::optional<std::string> error;
};

// Stamps the entry with the current UTC time and the current LOG_USER, and upper-cases
// the method by the Unicode rules. No user name or password of an address reaches the
// entry, neither in `url` nor quoted in `error`. Never fails.
RequestLogEntry build_log_entry(const std::string& method, const std::string& url, std::uint16_t status,
                                double time_ms, const std::string& status_text, std::uint64_t size_bytes,
                                bool use_proxy, std::optional<std::string> client_ip,
                                std::optional<std::string> error);

// RFC 3339 in UTC with "+00:00": no fraction for whole seconds, else 3, 6 or 9 digits.
std::string format_timestamp(std::chrono::system_clock::time_point when);

// Full Unicode upper-casing (ß becomes SS).
std::string upper_case(const std::string& text);

// The twelve members in their fixed order, absent values as null.
nlohmann::ordered_json to_json(const RequestLogEntry& entry);

// The entry's line in the file, without its line end: the compact text of to_json(entry),
// written member by member.
std::string log_line(const RequestLogEntry& entry);

// Line reader; a repeated known key is refused.
void decode(const typed_json::Value& v, RequestLogEntry& out);

}  // namespace kobu::request_log
