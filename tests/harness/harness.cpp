// Runs one dispatcher call from the command line:
//   kobu-harness <command> [<argument object JSON>] [--data-dir DIR] [--bytes]
// Prints the JSON answer (exit 0) or the rejection text (exit 1) on standard output;
// channel messages go to standard error as "channel <reference>: <message>". Task
// commands are awaited. Without --data-dir the data-file paths stay unset; --bytes
// sends the call with a raw byte body instead of an argument object.
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "base/data_paths.h"
#include "host/dispatcher.h"

namespace {

class PrintingResponder final : public kobu::base::Responder {
 public:
  void resolve(std::string json_value) override { finish(true, std::move(json_value)); }
  void reject(std::string message) override { finish(false, std::move(message)); }

  bool wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_cv_.wait(lock, [this] { return done_; });
    std::cout << text_ << std::endl;
    return ok_;
  }

 private:
  void finish(bool ok, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (done_) {
      std::cerr << "answered twice" << std::endl;
      std::_Exit(3);
    }
    ok_ = ok;
    text_ = std::move(text);
    done_ = true;
    done_cv_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  bool ok_ = false;
  std::string text_;
};

class PrintingChannel final : public kobu::base::ChannelSink {
 public:
  explicit PrintingChannel(std::string reference) : reference_(std::move(reference)) {}
  void send(std::string json_message) override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::cerr << "channel " << reference_ << ": " << json_message << std::endl;
  }

 private:
  std::mutex mutex_;
  std::string reference_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string name;
  std::string args = "{}";
  bool have_name = false, have_args = false, bytes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--data-dir" && i + 1 < argc) {
      const std::filesystem::path dir = argv[++i];
      kobu::base::set_log_path(dir / kobu::base::kLogFileName);
      kobu::base::set_store_path(dir / kobu::base::kStoreFileName);
    } else if (arg == "--bytes") {
      bytes = true;
    } else if (!have_name) {
      name = arg;
      have_name = true;
    } else if (!have_args) {
      args = arg;
      have_args = true;
    } else {
      std::cerr << "unexpected argument: " << arg << std::endl;
      return 2;
    }
  }
  if (!have_name) {
    std::cerr << "usage: kobu-harness <command> [<argument object JSON>] [--data-dir DIR] [--bytes]" << std::endl;
    return 2;
  }

  auto responder = std::make_shared<PrintingResponder>();
  kobu::base::CommandCall call;
  call.name = name;
  if (!bytes) call.args_json = args;
  call.responder = responder;
  call.open_channel = [](const std::string& reference) -> std::shared_ptr<kobu::base::ChannelSink> {
    if (reference.rfind("__CHANNEL__:", 0) != 0) return nullptr;
    return std::make_shared<PrintingChannel>(reference);
  };
  if (!kobu::host::dispatch_command(call)) {
    std::cout << "Command " << name << " not found" << std::endl;
    return 1;
  }
  return responder->wait() ? 0 : 1;
}
