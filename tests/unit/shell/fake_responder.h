/*
 * Keeps the latest value and error in place of sending them, and counts answers so that a test
 * notices a missing or repeated reply.
 */
#pragma once

#include <optional>
#include <string>

#include "base/command_call.h"

namespace kobu::shell::testing_support {

struct FakeResponder : base::Responder {
  std::optional<std::string> value, error;
  int answers = 0;
  void resolve(std::string json) override {
    value = std::move(json);
    ++answers;
  }
  void reject(std::string message) override {
    error = std::move(message);
    ++answers;
  }
};

}  // namespace kobu::shell::testing_support
