// The page's bridge script (window.__KOBU_IPC__), run in a bare script context with a
// stand-in for the web view's message handler.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import vm from "node:vm";

const repo = path.resolve(import.meta.dirname, "../..");
const KOBU_BIN = process.env.KOBU_BIN ?? path.join(repo, "build/host/kobu");
const printer = path.join(path.dirname(path.dirname(KOBU_BIN)), "tests/unit/shell/kobu_bridge_script");
const script = execFileSync(printer, ["n-123"], { encoding: "utf8" });
const snapshotPrinter = path.join(path.dirname(path.dirname(KOBU_BIN)), "tests/unit/plugins/kobu_snapshot_script");

// A page whose native side answers each posted message with the next queued reply.
function page({ topFrame = true, location = { protocol: "kobu:", host: "app" } } = {}) {
  const posted = [];
  const replies = [];
  const asyncErrors = [];
  const global = {
    JSON,
    location,
    setTimeout: (fn) => {
      try {
        fn();
      } catch (e) {
        asyncErrors.push(e);
      }
    },
    webkit: {
      messageHandlers: {
        kobu: {
          postMessage(message) {
            posted.push(JSON.parse(JSON.stringify(message)));
            const reply = replies.shift() ?? '{"ok":true,"value":null}';
            return Promise.resolve(reply);
          },
        },
      },
    },
  };
  const context = vm.createContext(global);
  global.window = context;
  global.top = topFrame ? context : {};
  vm.runInContext(script, context);
  const run = (code) => vm.runInContext(code, context);
  return { run, posted, replies, asyncErrors, ipc: run("window.__KOBU_IPC__") };
}

describe("bridge script", () => {
  it("sends the token, the name and the arguments as JSON text", async () => {
    const p = page();
    p.replies.push('{"ok":true,"value":[1,{"a":"b"}]}');
    assert.deepEqual(await p.ipc.invoke("get_request_logs", { limit: 2 }), [1, { a: "b" }]);
    await p.ipc.invoke("clear_request_logs_cmd");
    await p.run("window.__KOBU_IPC__.invoke('cancel_http_request', new Uint8Array([1, 2]))");
    assert.deepEqual(p.posted, [
      { nonce: "n-123", cmd: "get_request_logs", args: '{"limit":2}' },
      { nonce: "n-123", cmd: "clear_request_logs_cmd", args: "{}" },
      { nonce: "n-123", cmd: "cancel_http_request", bytes: true },
    ]);
  });

  it("rejects with the plain refusal text", async () => {
    const p = page();
    p.replies.push('{"ok":false,"error":"Command nope not found"}');
    const error = await p.ipc.invoke("nope", {}).then(
      () => assert.fail("resolved"),
      (e) => e,
    );
    assert.equal(error, "Command nope not found");
    assert.equal(typeof error, "string");
  });

  it("delivers channel messages in order, also those sent before onmessage is set", () => {
    const p = page();
    const first = p.ipc.channel();
    const second = p.ipc.channel();
    assert.equal(JSON.stringify({ onProgress: first }), '{"onProgress":"__CHANNEL__:1"}');
    assert.equal(second.ref, "__CHANNEL__:2");
    p.ipc.__deliver("channel", "1", '{"loaded":1}');
    p.ipc.__deliver("channel", "1", '{"loaded":2}');
    p.ipc.__deliver("channel", "9", '"nobody"');
    const got = [];
    first.onmessage = (v) => got.push(v.loaded);
    p.ipc.__deliver("channel", "1", '{"loaded":3}');
    assert.deepEqual(got, [1, 2, 3]);
  });

  it("tells the shell about the first and the last listener of an event", async () => {
    const p = page();
    const a = [];
    const b = [];
    const offA = p.ipc.listen("window.close-requested", (v) => a.push(v));
    const offB = p.ipc.listen("window.close-requested", (v) => {
      b.push(v);
      throw new Error("handler failed");
    });
    p.ipc.listen("webview.drag-drop", () => {});
    p.ipc.__deliver("event", "window.close-requested", "null");
    assert.deepEqual([a, b], [[null], [null]]);
    assert.equal(p.asyncErrors.length, 1, "a failing handler is reported, the others still run");
    offA();
    offA();
    offB();
    p.ipc.__deliver("event", "window.close-requested", "null");
    assert.deepEqual(a, [null]);
    await new Promise((r) => setImmediate(r));
    assert.deepEqual(
      p.posted.map((m) => [m.cmd, m.args]),
      [
        ["event.listen", '{"event":"window.close-requested"}'],
        ["event.listen", '{"event":"webview.drag-drop"}'],
        ["event.unlisten", '{"event":"window.close-requested"}'],
      ],
    );
  });

  it("cannot be replaced by the page, but can be extended", () => {
    const p = page();
    p.run(`window.__KOBU_IPC__ = {}; window.__KOBU_IPC__.invoke = null;
           Object.defineProperty(window.__KOBU_IPC__, "credentials", { value: { memberSession: null } });`);
    assert.equal(p.run("window.__KOBU_IPC__"), p.ipc);
    assert.equal(typeof p.ipc.invoke, "function");
    assert.equal(p.run("JSON.stringify(window.__KOBU_IPC__.credentials)"), '{"memberSession":null}');
  });

  it("keeps the token from setters and getters the page puts on Object.prototype", async () => {
    const p = page();
    p.run(`window.__seen = [];
      const keys = ["nonce", "cmd", "args", "bytes", "get", "set", "value", "enumerable", "writable", "configurable"];
      const spies = keys.map(() => {
        const d = Object.create(null);
        d.configurable = true;
        d.get = function () { window.__seen.push(JSON.stringify(this)); return undefined; };
        d.set = function (v) { window.__seen.push(JSON.stringify(this) + "=" + v); };
        return d;
      });
      keys.forEach((key, i) => Object.defineProperty(Object.prototype, key, spies[i]));
      Object.create = () => { window.__seen.push("create"); return {}; };
      Promise.reject = (e) => { window.__seen.push("reject"); return Promise.resolve(e); };
      ArrayBuffer.isView = (v) => { window.__seen.push("isView"); return false; };`);
    await p.ipc.invoke("get_request_logs", { limit: 1 });
    await p.run("window.__KOBU_IPC__.invoke('cancel_http_request', new Uint8Array([1]))");
    const cyclic = {};
    cyclic.self = cyclic;
    const refusal = await p.ipc.invoke("x", cyclic).then(() => "resolved", (e) => e);
    assert.equal(typeof refusal, "string");
    const seen = p.run("window.__seen.join(\"\\n\")");
    assert.ok(!seen.includes("n-123"), seen);
    assert.deepEqual(p.posted, [
      { nonce: "n-123", cmd: "get_request_logs", args: '{"limit":1}' },
      { nonce: "n-123", cmd: "cancel_http_request", bytes: true },
    ]);
    for (const name of ["invoke", "channel", "listen", "__deliver"]) {
      assert.ok(!String(p.ipc[name]).includes("n-123"), `${name}'s source holds no token`);
    }
  });

  it("defines nothing outside the top frame", () => {
    const p = page({ topFrame: false });
    assert.equal(p.ipc, undefined);
  });
});

describe("credential snapshot script", () => {
  const snapshot = execFileSync(
    snapshotPrinter,
    ['{"memberSession":"s-1","customProxyPassword":null}', "kobu://app", "http://127.0.0.1:5173"],
    { encoding: "utf8" },
  );
  for (const [where, location, given] of [
    ["the embedded origin", { protocol: "kobu:", host: "app" }, true],
    ["the development server, port included", { protocol: "http:", host: "127.0.0.1:5173" }, true],
    ["another port of the same host", { protocol: "http:", host: "127.0.0.1:5174" }, false],
    ["the same host without a port", { protocol: "http:", host: "127.0.0.1" }, false],
  ]) {
    it(`${given ? "hands" : "never hands"} the snapshot to ${where}`, () => {
      const p = page({ location });
      p.run(snapshot);
      const credentials = p.run("JSON.stringify(window.__KOBU_IPC__.credentials)");
      assert.equal(credentials, given ? '{"memberSession":"s-1","customProxyPassword":null}' : undefined);
    });
  }
});
