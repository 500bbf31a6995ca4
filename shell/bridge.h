// The page side of the bridge and the routing of its messages, apart from the web view.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/command_call.h"
#include "shell/app.h"

namespace kobu::shell {

// The name of the script-message handler the page posts to.
inline constexpr std::string_view kBridgeHandlerName = "kobu";
// The origin the embedded files are served from.
inline constexpr std::string_view kEmbeddedScheme = "kobu";
inline constexpr std::string_view kEmbeddedOrigin = "kobu://app";

// The document-start script that defines window.__KOBU_IPC__. Only a message carrying
// `nonce` is answered, so frames the script never ran in cannot use the handler.
std::string bridge_script(std::string_view nonce);

// A fresh random token for bridge_script.
std::string make_nonce();

// True for a page of the embedded files (or of the development server when given).
bool is_app_origin(std::string_view uri, const std::optional<std::string>& dev_server);

// The user-script pattern that matches the pages of `origin` ("scheme://host[:port]").
// WebKit's patterns never match when they name a port, so the port is left out; the
// routing below still compares the whole origin.
std::string script_pattern(std::string_view origin);

// Navigations the web view may make, in any frame: the app's own origin and the
// documents a page creates itself (about:blank, about:srcdoc, data:, blob:).
bool navigation_allowed(std::string_view uri, const std::optional<std::string>& dev_server);

// The native reply texts the script turns into a resolution or a rejection.
std::string reply_ok(std::string_view json_value);
std::string reply_error(std::string_view message);

// "__CHANNEL__:<id>" -> id.
std::optional<std::uint64_t> parse_channel_ref(std::string_view reference);

// The script that hands one native delivery to the page: kind "channel" or "event".
std::string deliver_script(std::string_view kind, std::string_view id, std::string_view json);

struct IncomingMessage {
  std::string page_uri;  // the web view's current top-level address
  std::string nonce;
  std::string cmd;
  // The argument object as JSON text; none when the page sent raw bytes.
  std::optional<std::string> args_json;
};

struct Routing {
  std::string nonce;
  std::optional<std::string> dev_server;
  std::string window_label;
  CommandHandler commands;
  std::function<std::shared_ptr<base::ChannelSink>(const std::string&)> open_channel;
};

// Refuses messages that do not come from the app's top frame; sends "plugin.operation"
// names through run_operation and every other name to the command handler.
void route_message(const IncomingMessage& message, std::shared_ptr<base::Responder> responder,
                   const Routing& routing);

// The text a refused foreign message is answered with.
inline constexpr std::string_view kForeignMessageRefusal =
    "IPC message refused: it did not come from the application's page";

}  // namespace kobu::shell
