/*
 * Carries calls from the page to native code and results, channel values and events back. The
 * injected script posts a message with the nonce, command name and arguments as JSON text;
 * route_message() checks where it came from and passes it to an operation or to the command
 * handler. Answers return as reply_ok() or reply_error() texts, which invoke() in the script
 * parses into a resolution or a rejection. Later deliveries run a deliver_script() text that calls
 * __deliver on the page. The script and the native functions must agree on the nonce marker, the
 * reply fields and the channel prefix.
 */
#include "shell/bridge.h"

#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/random_token.h"

namespace kobu::shell {

namespace {

// Runs once per top frame and keeps its own references to JSON.parse, JSON.stringify and the like,
// so replacing them later on the page does not change the bridge. A channel turns into its
// "__CHANNEL__:<id>" text through toJSON when the arguments are stringified; values that arrive
// before onmessage is set wait in pending and are handed over in order. Native code hears of an
// event name only when its first listener is added and its last one removed. __deliver walks a
// copy of the listeners, so they may unsubscribe while it runs, and rethrows an error from a timer
// so that the others are still called.
constexpr std::string_view kScript = R"JS((function () {
  "use strict";
  if (window.top !== window || window.__KOBU_IPC__) return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.kobu;
  if (!handler) return;
  var post = handler.postMessage.bind(handler);
  var NONCE = "@NONCE@";
  var parse = JSON.parse, stringify = JSON.stringify;
  var create = Object.create, reject = Promise.reject.bind(Promise);
  var Buffer = ArrayBuffer, isView = ArrayBuffer.isView;
  var channels = new Map();
  var nextChannel = 1;
  var listeners = new Map();

  function text(e) { return String(e && e.message ? e.message : e); }

  // The token lives only in this closure and in messages without a prototype: no setter
  // or getter that page script puts on Object.prototype ever sees one.
  function invoke(cmd, args) {
    var message = create(null);
    message.nonce = NONCE;
    message.cmd = String(cmd);
    try {
      if (args instanceof Buffer || isView(args)) message.bytes = true;
      else message.args = stringify(args === undefined || args === null ? {} : args);
    } catch (e) {
      return reject(text(e));
    }
    return post(message).then(function (reply) {
      var r = parse(reply);
      if (r.ok) return r.value;
      throw r.error;
    }, function (e) { throw text(e); });
  }

  function channel() {
    var id = nextChannel++;
    var pending = [];
    var onmessage = null;
    var ch = { id: id, ref: "__CHANNEL__:" + id };
    Object.defineProperty(ch, "toJSON", { value: function () { return ch.ref; } });
    Object.defineProperty(ch, "onmessage", {
      enumerable: true,
      get: function () { return onmessage; },
      set: function (fn) {
        onmessage = fn;
        while (typeof onmessage === "function" && pending.length) onmessage(pending.shift());
      }
    });
    channels.set(id, function (value) {
      if (typeof onmessage === "function") onmessage(value); else pending.push(value);
    });
    return ch;
  }

  function listen(event, fn) {
    event = String(event);
    var set = listeners.get(event);
    if (!set) { set = new Set(); listeners.set(event, set); }
    var entry = { fn: fn };
    set.add(entry);
    if (set.size === 1) invoke("event.listen", { event: event }).catch(function () {});
    return function () {
      if (!set.delete(entry)) return;
      if (set.size === 0) invoke("event.unlisten", { event: event }).catch(function () {});
    };
  }

  function deliver(kind, id, json) {
    var value = parse(json);
    if (kind === "channel") {
      var c = channels.get(Number(id));
      if (c) c(value);
    } else if (kind === "event") {
      var set = listeners.get(id);
      if (!set) return;
      Array.from(set).forEach(function (entry) {
        try { entry.fn(value); } catch (err) { setTimeout(function () { throw err; }); }
      });
    }
  }

  var ipc = {};
  Object.defineProperties(ipc, {
    invoke: { value: invoke, enumerable: true },
    channel: { value: channel, enumerable: true },
    listen: { value: listen, enumerable: true },
    __deliver: { value: deliver }
  });
  Object.defineProperty(window, "__KOBU_IPC__", { value: ipc });
})();
)JS";

bool starts_with_origin(std::string_view uri, std::string_view origin) {
  if (uri.substr(0, origin.size()) != origin) return false;
  return uri.size() == origin.size() || uri[origin.size()] == '/' ||
         uri[origin.size()] == '?' || uri[origin.size()] == '#';
}

// Produces a quoted literal in pure ASCII that fits both JSON and script source. Ill-formed UTF-8
// is replaced, where the default error handler would throw.
std::string json_string(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', true,
                                                nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string bridge_script(std::string_view nonce) {
  std::string script(kScript);
  const std::string marker = "@NONCE@";
  // The nonce goes unescaped into a quoted script string, so it must hold no quote, backslash or
  // line break. The marker has to stay in kScript, as replace() throws when find() gives npos.
  script.replace(script.find(marker), marker.size(), nonce);
  return script;
}

std::string make_nonce() { return base::random_hex_token(); }

bool is_app_origin(std::string_view uri, const std::optional<std::string>& dev_server) {
  if (starts_with_origin(uri, kEmbeddedOrigin)) return true;
  return dev_server && !dev_server->empty() && starts_with_origin(uri, *dev_server);
}

std::string script_pattern(std::string_view origin) {
  std::size_t host = origin.find("://");
  host = host == std::string_view::npos ? 0 : host + 3;
  std::size_t end = origin.find('/', host);
  std::string_view authority = origin.substr(host, end == std::string_view::npos ? end : end - host);
  std::size_t colon = authority.rfind(':');
  // An IPv6 literal keeps its colons: only a colon after the closing bracket starts a port.
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    authority = authority.substr(0, colon);
  }
  return std::string(origin.substr(0, host)) + std::string(authority) + "/*";
}

bool navigation_allowed(std::string_view uri, const std::optional<std::string>& dev_server) {
  if (is_app_origin(uri, dev_server)) return true;
  // The about: pages must match in full, while data: and blob: addresses carry their content or id
  // after the prefix.
  return uri == "about:blank" || uri == "about:srcdoc" || uri.substr(0, 5) == "data:" ||
         uri.substr(0, 5) == "blob:";
}

// The value is spliced in as it stands, so it must already be valid JSON; an empty one becomes
// null to keep the reply parseable.
std::string reply_ok(std::string_view json_value) {
  std::string out = R"({"ok":true,"value":)";
  out += json_value.empty() ? std::string_view("null") : json_value;
  out += '}';
  return out;
}

std::string reply_error(std::string_view message) {
  return R"({"ok":false,"error":)" + json_string(message) + "}";
}

std::optional<std::uint64_t> parse_channel_ref(std::string_view reference) {
  constexpr std::string_view prefix = "__CHANNEL__:";
  if (reference.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view digits = reference.substr(prefix.size());
  if (digits.empty()) return std::nullopt;
  std::uint64_t id = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The whole rest must be digits that fit 64 bits: "__CHANNEL__:7" gives 7, while "7a" stops
  // early and an overflow sets ec, so both give none.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return id;
}

// The payload is JSON text quoted once more as a script string, which deliver() parses back. The
// leading test makes the script do nothing on a page without the bridge.
std::string deliver_script(std::string_view kind, std::string_view id, std::string_view json) {
  return "window.__KOBU_IPC__&&window.__KOBU_IPC__.__deliver(" + json_string(kind) + "," +
         json_string(id) + "," + json_string(json) + ");";
}

void route_message(const IncomingMessage& message, std::shared_ptr<base::Responder> responder,
                   const Routing& routing) {
  // An empty expected nonce refuses everything, or a message without a nonce would match it. The
  // address is compared with its port here because script_pattern() drops the port, so the script
  // can also run on another port of the same host.
  if (message.nonce != routing.nonce || routing.nonce.empty() ||
      !is_app_origin(message.page_uri, routing.dev_server)) {
    responder->reject(std::string(kForeignMessageRefusal));
    return;
  }
  // A dot in the name marks an operation, as in the script's own "event.listen".
  if (message.cmd.find('.') != std::string::npos) {
    OperationCall call;
    call.name = message.cmd;
    call.args_json = message.args_json.value_or("{}");
    call.window_label = routing.window_label;
    call.responder = responder;
    call.open_channel = routing.open_channel;
    // The flag is true for the embedded pages and false for those of the development server.
    run_operation(call, starts_with_origin(message.page_uri, kEmbeddedOrigin));
    return;
  }
  base::CommandCall call;
  call.name = message.cmd;
  call.args_json = message.args_json;
  call.responder = responder;
  call.open_channel = routing.open_channel;
  // The responder is shared, so it can still reject after the call has been moved away. Without a
  // command handler every such name is reported as not found.
  bool handled = routing.commands && routing.commands(std::move(call));
  if (!handled) responder->reject("Command " + message.cmd + " not found");
}

}  // namespace kobu::shell
