#include "shell/plugins/page_scripts.h"

#include <nlohmann/json.hpp>

#include "shell/bridge.h"

namespace kobu::plugins {

namespace {

Shortcut key(const char* k) { return Shortcut{k}; }
Shortcut ctrl(const char* k, bool shift = false) { return Shortcut{k, false, true, false, shift}; }
Shortcut shift(const char* k) { return Shortcut{k, false, false, false, true}; }

}  // namespace

std::vector<Shortcut> suppressed_shortcuts(std::uint32_t flags) {
  struct Group {
    std::uint32_t bit;
    std::vector<Shortcut> keys;
  };
  const Group groups[] = {
      {kShortcutFind, {key("f3"), ctrl("f"), ctrl("g"), ctrl("g", true)}},
      {kShortcutCaretBrowsing, {key("f7")}},
      {kShortcutDevTools, {ctrl("i", true)}},
      {kShortcutDownloads, {ctrl("j")}},
      {kShortcutFocusMove, {shift("tab")}},
      {kShortcutReload, {key("f5"), ctrl("f5"), shift("f5"), ctrl("r"), ctrl("r", true)}},
      {kShortcutViewSource, {ctrl("u")}},
      {kShortcutOpen, {ctrl("o")}},
      {kShortcutPrint, {ctrl("p"), ctrl("p", true)}},
  };
  std::vector<Shortcut> out;
  for (const Group& g : groups) {
    if (flags & g.bit) out.insert(out.end(), g.keys.begin(), g.keys.end());
  }
  return out;
}

std::string shortcut_suppression_script(std::uint32_t flags) {
  nlohmann::json table = nlohmann::json::object();
  for (const Shortcut& s : suppressed_shortcuts(flags)) {
    table[s.key].push_back({s.alt, s.ctrl, s.meta, s.shift});
  }
  std::string script = R"JS((function () {
  "use strict";
  var table = )JS" + table.dump() + R"JS(;
  window.addEventListener("keydown", function (e) {
    var list = table[String(e.key || "").toLowerCase()];
    if (!list) return;
    for (var i = 0; i < list.length; i++) {
      var m = list[i];
      if (m[0] === e.altKey && m[1] === e.ctrlKey && m[2] === e.metaKey && m[3] === e.shiftKey) {
        e.preventDefault();
        return;
      }
    }
  }, false);
)JS";
  if (flags & kShortcutContextMenu) {
    script += "  window.addEventListener(\"contextmenu\", function (e) { e.preventDefault(); }, false);\n";
  }
  script += "})();\n";
  return script;
}

std::string shell_link_script() {
  return R"JS((function () {
  "use strict";
  function onClick(e) {
    var el = e.target;
    while (el && !(el.tagName && el.tagName.toLowerCase() === "a")) el = el.parentElement;
    if (!el) return;
    var href = el.href ? String(el.href) : "";
    if (!href || !/^(https?:\/\/|mailto:|tel:)/.test(href) || el.target !== "_blank") return;
    e.preventDefault();
    window.__KOBU_IPC__.invoke("shell.open", { path: href }).catch(function () {});
  }
  function attach() { if (document.body) document.body.addEventListener("click", onClick); }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", attach);
  else attach();
})();
)JS";
}

std::string opener_link_script() {
  return R"JS((function () {
  "use strict";
  window.addEventListener("click", function (e) {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    var a = e.target && e.target.closest ? e.target.closest("a[href]") : null;
    if (!a || !a.href) return;
    if (a.target !== "_blank" && !e.ctrlKey && !e.shiftKey) return;
    var scheme;
    try { scheme = new URL(a.href).protocol; } catch (err) { return; }
    if (["http:", "https:", "mailto:", "tel:"].indexOf(scheme) < 0) return;
    e.preventDefault();
    window.__KOBU_IPC__.invoke("opener.open_url", { url: String(a.href) }).catch(function () {});
  }, false);
})();
)JS";
}

std::string credential_snapshot_script(const std::string& snapshot_json, const std::vector<std::string>& origins) {
  nlohmann::json allowed = origins;
  return "(function () {\n"
         "  var ipc = window.__KOBU_IPC__;\n"
         "  var here = location.protocol + \"//\" + location.host;\n"
         "  if (window.top !== window || !ipc || " + allowed.dump() + ".indexOf(here) < 0 ||\n"
         "      Object.prototype.hasOwnProperty.call(ipc, \"credentials\")) return;\n"
         "  Object.defineProperty(ipc, \"credentials\", { value: Object.freeze(" + snapshot_json +
         "), enumerable: true });\n"
         "})();\n";
}

std::vector<std::string> credential_snapshot_patterns(const std::vector<std::string>& origins) {
  std::vector<std::string> patterns;
  for (const std::string& origin : origins) patterns.push_back(shell::script_pattern(origin));
  return patterns;
}

}  // namespace kobu::plugins
