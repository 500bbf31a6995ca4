// Shell operations through the real bridge of the desktop window: admitted and refused
// operations with their texts, the close request the page can prevent, the credential
// snapshot, shortcut suppression and link clicks handed to the system handler.
//
// WebKitWebDriver runs $KOBU_BIN (default build/host/kobu) inside a private session bus
// with an unlocked keyring of its own, a throwaway home, and an xdg-open stand-in on PATH
// that only records what it was asked to open.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { Session, sleep, startDriver, waitFor } from "./lib/webdriver.mjs";
import { dragFileOntoWindow } from "./lib/drag_file.mjs";
import { answerDialog } from "./lib/native_dialog.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const binary = process.env.KOBU_BIN ?? join(root, "build", "host", "kobu");
const withKeyring = join(root, "tests", "unit", "plugins", "with_keyring.sh");
// Built beside the executable's own build tree.
const dragSource = join(dirname(binary), "..", "tests", "unit", "plugins", "kobu_drag_source");

let work;
let opened;
let driver;
let session;

function startDriverInPrivateBus() {
  const env = { ...process.env, PATH: `${join(work, "bin")}:${process.env.PATH}`, KOBU_OPENED_LOG: opened };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  return startDriver({ env, wrapper: [withKeyring, "keyring"], detached: true, attempts: 150 });
}

// Runs `invoke(cmd, args)` in the page: {ok, value} or {ok: false, error}. A refusal is
// always a plain text, never an Error.
async function call(cmd, args = {}) {
  const answer = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     window.__KOBU_IPC__.invoke(arguments[0], arguments[1]).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error, type: typeof error }));`,
    [cmd, args],
  );
  if (!answer.ok) assert.equal(answer.type, "string", `${cmd} rejects with a plain text`);
  delete answer.type;
  return answer;
}

// Starts a call without waiting for its answer; `answer()` awaits it.
async function startCall(cmd, args) {
  const id = `c${Math.random().toString(36).slice(2)}`;
  await session.execute(
    `window.__pending = window.__pending || {};
     window.__pending[arguments[0]] = null;
     window.__KOBU_IPC__.invoke(arguments[1], arguments[2]).then(
       (value) => { window.__pending[arguments[0]] = { ok: true, value }; },
       (error) => { window.__pending[arguments[0]] = { ok: false, error }; });`,
    [id, cmd, args],
  );
  return () => waitFor(() => session.execute("return window.__pending[arguments[0]]", [id]), 10000);
}

const openedLines = () => (existsSync(opened) ? readFileSync(opened, "utf8").split("\n").filter(Boolean) : []);

before(async () => {
  assert.ok(existsSync(binary), `the executable ${binary} exists (build it first)`);
  work = mkdtempSync(join(tmpdir(), "kobu-shell-ops-"));
  opened = join(work, "opened.log");
  const bin = join(work, "bin");
  mkdirSync(bin);
  writeFileSync(join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$1" >> "$KOBU_OPENED_LOG"\n`);
  chmodSync(join(bin, "xdg-open"), 0o755);
  driver = await startDriverInPrivateBus();
  session = await Session.create(driver.base, binary);
  await waitFor(() => session.execute("return typeof window.__KOBU_IPC__ === 'object'"), 15000);
  // The front end's own handlers (its close guard ends the process) must stay out of these
  // tests: move to a plain document of the embedded origin, one of the page's own files,
  // which gets the bridge like every page of that origin.
  const asset = await session.execute("const s = document.querySelector('script[src]'); return s ? s.src : null");
  if (asset) {
    await session.navigate(asset);
    await waitFor(() => session.execute("return typeof window.__KOBU_IPC__ === 'object' && !!document.body"), 15000);
  }
});

after(async () => {
  await session?.delete().catch(() => {});
  if (driver) {
    try {
      process.kill(-driver.child.pid);
    } catch {
      // already gone
    }
  }
  if (work) rmSync(work, { recursive: true, force: true });
});

describe("shell operations from the page", () => {
  it("answers admitted operations and refuses the rest with the fixed texts", async () => {
    const home = await call("path.resolve_directory", { directory: "home" });
    assert.equal(home.ok, true, JSON.stringify(home));
    const downloads = await call("path.resolve_directory", { directory: "download" });
    assert.deepEqual(downloads, { ok: true, value: `${home.value}/Downloads` });
    const target = await call("path.join", { paths: [home.value, "projects/../report.json"] });
    assert.equal(target.value, `${home.value}/report.json`);
    const tmp = await call("path.resolve_directory", { directory: "temp" });
    // A FIFO in a granted folder: opening it to read would wait for a writer.
    const fifo = `${home.value}/pipe.json`;
    execFileSync("mkfifo", [fifo]);

    const cases = [
      ["app.version", {}, { ok: true, value: "1.0.7" }],
      ["app.name", {}, { ok: true, value: "kobu" }],
      ["fs.write_text_file", { path: target.value, contents: "{\"a\":1}" }, { ok: true, value: null }],
      ["fs.read_text_file", { path: target.value }, { ok: true, value: "{\"a\":1}" }],
      ["window.destroy", {}, { ok: false, error: "Command window.destroy not allowed by ACL" }],
      ["window.set_focusable", { value: false }, { ok: false, error: "Command window.set_focusable not allowed by ACL" }],
      ["shell.execute", { program: "sh" }, { ok: false, error: "Command shell.execute not allowed by ACL" }],
      ["fs.remove", { path: target.value }, { ok: false, error: "Command fs.remove not allowed by ACL" }],
      ["fs.write_text_file", { path: `${tmp.value}/x.json`, contents: "x" }, { ok: false, error: `forbidden path: ${tmp.value}/x.json` }],
      ["fs.read_text_file", { path: `${home.value}/.ssh/id_ed25519` }, { ok: false, error: `forbidden path: ${home.value}/.ssh/id_ed25519` }],
      ["fs.read_text_file", { path: fifo }, { ok: false, error: `failed to open file at path: ${fifo} with error: not a regular file` }],
      ["opener.open_path", { path: "/etc" }, { ok: false, error: "Not allowed to open path /etc" }],
      ["opener.open_url", { url: "file:///etc/passwd" }, { ok: false, error: "Not allowed to open url file:///etc/passwd" }],
      ["shell.open", { path: "file:///etc/passwd" }, {
        ok: false,
        error: "Scoped command argument at position 0 was found, but failed regex validation ^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+",
      }],
      // Revealing is held to the open scope, before anything tells whether the path exists.
      ["opener.reveal_item_in_dir", { path: "/etc/passwd" }, { ok: false, error: "Not allowed to open path /etc/passwd" }],
      ["opener.reveal_item_in_dir", { path: "/no/such/file" }, { ok: false, error: "Not allowed to open path /no/such/file" }],
      ["opener.reveal_item_in_dir", { paths: [target.value, `${home.value}/.ssh/id_ed25519`] }, {
        ok: false,
        error: `Not allowed to open path ${home.value}/.ssh/id_ed25519`,
      }],
      // No file manager answers on this bus: the fallback would open the folder above the
      // granted one.
      ["opener.reveal_item_in_dir", { path: tmp.value }, { ok: false, error: `Not allowed to open path ${dirname(tmp.value)}` }],
      ["opener.open_url", { url: "mailto:a@b.test?subject=Hi\r\nBcc: c@d.test" }, {
        ok: false,
        error: "Not allowed to open url mailto:a@b.test?subject=Hi\r\nBcc: c@d.test",
      }],
      ["opener.open_url", { url: "mailto:a@b.test?attach=/etc/passwd" }, { ok: false, error: "Not allowed to open url mailto:a@b.test?attach=/etc/passwd" }],
      ["shell.open", { path: "mailto:a@b.test?attach=/etc/passwd" }, {
        ok: false,
        error: "Scoped command argument at position 0 was found, but failed regex validation ^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+",
      }],
      ["opener.open_url", { url: "https://example.test/docs" }, { ok: true, value: null }],
      ["no_such_command", {}, { ok: false, error: "Command no_such_command not found" }],
      ["window.title", {}, { ok: true, value: "kobu" }],
      ["window.is_resizable", {}, { ok: true, value: true }],
      ["window.get_all_windows", {}, { ok: true, value: ["main"] }],
      ["webview.get_all_webviews", {}, { ok: true, value: [{ label: "main", windowLabel: "main" }] }],
      ["webview.internal_toggle_devtools", {}, { ok: false, error: "webview.internal_toggle_devtools is not available: the developer tools are disabled" }],
      ["tray.new", {}, { ok: false, error: "tray.new is not available: the application has no tray icon" }],
    ];
    for (const [cmd, args, expected] of cases) {
      const answer = await call(cmd, args);
      assert.deepEqual(answer, expected, `${cmd} ${JSON.stringify(args)}`);
    }
    const size = await call("window.inner_size");
    assert.ok(size.value.width >= 1280 && size.value.height >= 800, JSON.stringify(size));
    await waitFor(() => openedLines().includes("https://example.test/docs"), 5000);
    assert.deepEqual(openedLines(), ["https://example.test/docs"]);
  });

  it("lets the text-file operations use a file picked in the save dialog, and only that file", async () => {
    const outside = mkdtempSync(join(tmpdir(), "kobu-picked-"));
    try {
      const picked = join(outside, "export.json");
      const refused = await call("fs.write_text_file", { path: picked, contents: "{}" });
      assert.deepEqual(refused, { ok: false, error: `forbidden path: ${picked}` });

      const answer = await startCall("dialog.save", { defaultPath: "export.json", filters: [{ name: "JSON", extensions: ["json"] }] });
      await answerDialog("Save File", [{ key: "ctrl+a" }, { type: picked }, { key: "Return" }]);
      assert.deepEqual(await answer(), { ok: true, value: picked });

      assert.deepEqual(await call("fs.write_text_file", { path: picked, contents: "{\"saved\":true}" }), { ok: true, value: null });
      assert.equal(readFileSync(picked, "utf8"), "{\"saved\":true}");
      assert.deepEqual(await call("fs.read_text_file", { path: picked }), { ok: true, value: "{\"saved\":true}" });
      const neighbour = join(outside, "other.json");
      assert.deepEqual(await call("fs.write_text_file", { path: neighbour, contents: "x" }), {
        ok: false,
        error: `forbidden path: ${neighbour}`,
      });

      const cancelled = await startCall("dialog.open", {});
      await answerDialog("Open File", [{ key: "Escape" }]);
      assert.deepEqual(await cancelled(), { ok: true, value: null });
    } finally {
      rmSync(outside, { recursive: true, force: true });
    }
  });

  it("reports a file dragged from another application as the shell's drop events", async () => {
    const home = (await call("path.resolve_directory", { directory: "home" })).value;
    const file = `${home}/dropped collection.json`;
    assert.deepEqual(await call("fs.write_text_file", { path: file, contents: "{\"info\":{}}" }), { ok: true, value: null });
    await session.execute(`
      window.__drops = [];
      window.__KOBU_IPC__.listen("webview.drag-drop", (e) => window.__drops.push(e));`);
    await sleep(300);
    await dragFileOntoWindow(dragSource, file);
    const drops = await waitFor(
      () => session.execute("return window.__drops.some((e) => e.type === 'drop') && window.__drops"),
      10000,
    );
    const types = drops.map((e) => e.type);
    assert.equal(types[0], "enter", JSON.stringify(types));
    assert.equal(types.at(-1), "drop", JSON.stringify(types));
    assert.ok(types.slice(1, -1).every((t) => t === "over"), JSON.stringify(types));
    assert.deepEqual(drops[0].paths, [file]);
    assert.deepEqual(drops.at(-1).paths, [file]);
    assert.equal(typeof drops.at(-1).position.x, "number");
    // The dropped file lies below home: the page may read it.
    assert.deepEqual(await call("fs.read_text_file", { path: drops.at(-1).paths[0] }), {
      ok: true,
      value: "{\"info\":{}}",
    });
  });

  it("keeps the window when the page prevents a close request or its destroy is refused", async () => {
    // First the page prevents the request; then it lets it pass, and the follow-up
    // destroy is refused by the grants.
    await session.execute(`
      window.__closeLog = [];
      window.__KOBU_IPC__.listen("window.close-requested", () => {
        if (window.__closeLog.length === 0) { window.__closeLog.push("prevented"); return; }
        window.__KOBU_IPC__.invoke("window.destroy").then(
          () => window.__closeLog.push("destroyed"),
          (e) => window.__closeLog.push("refused: " + e));
      });`);
    await sleep(300); // the native side learns of the listener
    assert.deepEqual(await call("window.close"), { ok: true, value: null });
    await waitFor(() => session.execute("return window.__closeLog.length === 1"), 5000);
    assert.deepEqual(await call("window.close"), { ok: true, value: null });
    const log = await waitFor(
      () => session.execute("return window.__closeLog.length === 2 && window.__closeLog"),
      5000,
    );
    assert.deepEqual(log, ["prevented", "refused: Command window.destroy not allowed by ACL"]);
    await sleep(300);
    assert.equal(await session.execute("return document.readyState"), "complete");
    assert.deepEqual((await call("app.version")).value, "1.0.7");
  });

  it("hands the credential snapshot to a fresh page before its scripts run", async () => {
    const token = JSON.stringify({ member_token: "tok-e2e" });
    assert.deepEqual(await call("credentials.set", { name: "memberSession", value: token }), { ok: true, value: null });
    assert.deepEqual(await call("credentials.get", { name: "memberSession" }), { ok: true, value: token });
    assert.deepEqual((await call("credentials.set", { name: "other", value: "x" })).error, "Unknown credential entry: other");
    const url = await session.url();
    await session.navigate(url);
    await waitFor(() => session.execute("return typeof window.__KOBU_IPC__ === 'object'"), 15000);
    assert.deepEqual(await session.execute("return window.__KOBU_IPC__.credentials"), {
      memberSession: token,
      customProxyPassword: null,
    });
    assert.deepEqual(await call("credentials.delete", { name: "memberSession" }), { ok: true, value: null });
    await session.navigate(url);
    await waitFor(() => session.execute("return typeof window.__KOBU_IPC__ === 'object'"), 15000);
    assert.equal(await session.execute("return window.__KOBU_IPC__.credentials.memberSession"), null);
  });

  it("cancels the suppressed shortcuts only for their exact modifiers", async () => {
    const cancelled = await session.execute(`
      const press = (key, mods) => {
        const e = new KeyboardEvent("keydown", Object.assign({ key, bubbles: true, cancelable: true }, mods));
        document.body.dispatchEvent(e);
        return e.defaultPrevented;
      };
      return {
        ctrlR: press("r", { ctrlKey: true }),
        f5: press("F5", {}),
        devtools: press("I", { ctrlKey: true, shiftKey: true }),
        print: press("p", { ctrlKey: true }),
        ctrlAltR: press("r", { ctrlKey: true, altKey: true }),
        metaR: press("r", { metaKey: true }),
        find: press("f", { ctrlKey: true }),
        f7: press("F7", {}),
      };`);
    assert.deepEqual(cancelled, {
      ctrlR: true, f5: true, devtools: true, print: true,
      ctrlAltR: false, metaR: false, find: false, f7: false,
    });
  });

  it("opens a _blank link or a Ctrl click once with the system handler", async () => {
    const before = openedLines().length;
    const prevented = await session.execute(`
      const click = (href, target, mods) => {
        const a = document.createElement("a");
        a.href = href;
        if (target) a.target = target;
        a.textContent = "x";
        document.body.appendChild(a);
        const e = new MouseEvent("click", Object.assign({ bubbles: true, cancelable: true, button: 0 }, mods));
        a.dispatchEvent(e);
        a.remove();
        return e.defaultPrevented;
      };
      return [
        click("https://example.test/blank", "_blank", {}),
        click("https://example.test/ctrl", "", { ctrlKey: true }),
        click("https://example.test/plain", "", {}),
        click("javascript:void(0)", "_blank", {}),
      ];`);
    assert.deepEqual(prevented, [true, true, false, false]);
    await waitFor(() => openedLines().length >= before + 2, 5000);
    await sleep(300);
    assert.deepEqual(openedLines().slice(before), ["https://example.test/blank", "https://example.test/ctrl"]);
  });
});
