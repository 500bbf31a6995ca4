// The boundary between the web-view shell layer and the application's commands.
// The shell turns each bridge message that is not one of its own operations into a
// CommandCall and hands it to the application's command dispatcher.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kobu::base {

// Answers one call exactly once. Safe to use from any thread: the shell delivers the
// answer to the page on its main thread.
class Responder {
 public:
  virtual ~Responder() = default;
  // `json_value` is the serialised JSON answer ("null" for nothing).
  virtual void resolve(std::string json_value) = 0;
  // `message` is the plain rejection text, passed to the page unchanged.
  virtual void reject(std::string message) = 0;
};

// A message channel the page created for one call. Messages reach the page in the
// order they were sent. Safe to use from any thread.
class ChannelSink {
 public:
  virtual ~ChannelSink() = default;
  virtual void send(std::string json_message) = 0;
};

struct CommandCall {
  std::string name;
  // The argument object as JSON text; empty when the call carried a raw byte body.
  std::optional<std::string> args_json;
  std::shared_ptr<Responder> responder;
  // Resolves a channel reference (the JSON string "__CHANNEL__:<id>" found in the
  // arguments) to a sink; nullptr when the reference is unknown.
  std::function<std::shared_ptr<ChannelSink>(const std::string& reference)> open_channel;
};

}  // namespace kobu::base
