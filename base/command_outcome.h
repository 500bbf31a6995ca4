// What an application command answers: a JSON value, or a plain rejection text.
#pragma once

#include <string>
#include <utility>

namespace kobu {

struct CommandOutcome {
  bool ok = false;
  // ok: the serialised JSON answer ("null" for nothing); otherwise the rejection text.
  std::string text;

  static CommandOutcome json(std::string value) { return {true, std::move(value)}; }
  static CommandOutcome null() { return {true, "null"}; }
  static CommandOutcome error(std::string message) { return {false, std::move(message)}; }
};

}  // namespace kobu
