// The real executable under Xvfb, driven through WebKitWebDriver: the window, the embedded
// page, the page-side commands, and how the process ends.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readlinkSync,
  renameSync,
  rmSync,
  statSync,
  writeFileSync,
} from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { CHOOSE_MENU_ITEM, DESTROY_MAIN, WRITE_REPORT } from "./lib/test_signals.mjs";
import {
  Session,
  childPids,
  processAlive,
  sleep,
  startDriver,
  until,
  waitFor,
} from "./lib/webdriver.mjs";

const repo = path.resolve(import.meta.dirname, "../..");
const KOBU_BIN = process.env.KOBU_BIN ?? path.join(repo, "build/host/kobu");
const PRESS_KEYS = path.join(path.dirname(path.dirname(KOBU_BIN)), "tests/unit/shell/kobu_press_keys");

// Real key presses on the X display, over the web view (the window sits at the origin).
function pressKeys(...combos) {
  execFileSync(PRESS_KEYS, ["640", "400", ...combos]);
}

// WebKit's helper processes may still write for a moment after the executable ended.
async function removeRunDir(dir) {
  rmSync(dir, { recursive: true, force: true });
  await sleep(1000);
  rmSync(dir, { recursive: true, force: true });
}

function freshEnv(dir = mkdtempSync(path.join(tmpdir(), "kobu-desktop-"))) {
  const env = {
    ...process.env,
    XDG_DATA_HOME: path.join(dir, "data"),
    KOBU_TEST_REPORT: path.join(dir, "report.json"),
  };
  return { dir, env };
}

// One executable started by WebDriver, with its own data directory.
async function launch(reuseDir, adjust = (env) => env, binary = KOBU_BIN) {
  const fresh = freshEnv(reuseDir);
  const { dir } = fresh;
  const env = adjust(fresh.env, dir);
  const driver = await startDriver({ env, cwd: dir });
  let session;
  try {
    session = await Session.create(driver.base, binary);
  } catch (e) {
    driver.child.kill();
    throw new Error(`${e.message}\n${driver.output()}`);
  }
  // A child of the driver, or of a wrapper script the driver started.
  const children = childPids(driver.child.pid);
  const pid = [...children, ...children.flatMap(childPids)].find(
    (p) => readFileSync(`/proc/${p}/comm`, "utf8").trim() === path.basename(KOBU_BIN).slice(0, 15),
  );
  assert.ok(pid, "the executable runs under the driver");
  await waitFor(() =>
    session.execute("return document.readyState === 'complete' && !!document.getElementById('root')"),
  );
  return {
    dir,
    env,
    driver,
    session,
    pid,
    async report() {
      const file = env.KOBU_TEST_REPORT;
      rmSync(file, { force: true });
      process.kill(pid, WRITE_REPORT);
      await waitFor(() => existsSync(file), 5000);
      return JSON.parse(readFileSync(file, "utf8"));
    },
    async stop({ keep = false } = {}) {
      await session.delete().catch(() => {});
      if (processAlive(pid)) process.kill(pid, "SIGTERM");
      await waitFor(() => !processAlive(pid), 5000);
      driver.child.kill();
      if (!keep) await removeRunDir(dir);
    },
  };
}

// Calls window.__KOBU_IPC__.invoke in the page: {ok, value} or {ok: false, error, type}.
function invoke(session, cmd, args = {}) {
  return session.executeAsync(
    `const [cmd, args, done] = arguments;
     const payload = args && args.__bytes ? new Uint8Array(args.__bytes) : args;
     window.__KOBU_IPC__.invoke(cmd, payload).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error, type: typeof error }));`,
    [cmd, args],
  );
}

const entry = {
  response: {
    status: 200,
    statusText: "OK",
    ok: true,
    timeMs: 12.5,
    sizeBytes: 5,
    headers: { "content-type": "text/plain" },
    body: "hello",
    contentType: "text/plain",
  },
  errorMessage: null,
  failedRequest: null,
  cancelled: false,
};

describe("desktop window", () => {
  let app;
  before(async () => {
    // A home of its own, with the Downloads folder the installer download writes into.
    app = await launch(undefined, (env, dir) => {
      mkdirSync(path.join(dir, "Downloads"));
      return { ...env, HOME: dir, XDG_CONFIG_HOME: path.join(dir, "config") };
    });
  });
  after(async () => {
    await app?.stop();
  });

  it("opens main on the embedded page with its title and menu", async () => {
    assert.match(await app.session.url(), /^kobu:\/\/app\//);
    const rendered = await waitFor(() =>
      app.session.execute("return document.getElementById('root').childElementCount > 0"),
    );
    assert.ok(rendered, "the front end rendered into #root");
    const page = await app.session.execute(
      `return { bridge: typeof window.__KOBU_IPC__, secure: window.isSecureContext,
                uuid: typeof crypto.randomUUID };`,
    );
    assert.deepEqual(page, { bridge: "object", secure: true, uuid: "function" });

    const report = await app.report();
    assert.equal(report.title, "kobu");
    assert.deepEqual(report.menus, [
      { title: "Kobu", enabled: true, items: ["About", "-", "Quit Kobu"] },
      { title: "Edit", enabled: true, items: ["Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All"] },
    ]);
  });

  it("is named Kobu to the desktop and shows the logo as its icon", async () => {
    const id = execFileSync("xdotool", ["search", "--onlyvisible", "--pid", String(app.pid)], { encoding: "utf8" })
      .trim()
      .split("\n")[0];
    assert.match(execFileSync("xprop", ["-id", id, "WM_CLASS"], { encoding: "utf8" }), /= "Kobu", "Kobu"$/m);
    // _NET_WM_ICON: width, height, then ARGB pixels row by row, for each size.
    const words = execFileSync("xprop", ["-id", id, "-notype", "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"], {
      encoding: "utf8",
    })
      .slice("_NET_WM_ICON=".length)
      .split(",")
      .map(Number);
    const icons = new Map();
    for (let i = 0; i + 2 <= words.length; ) {
      const [w, h] = [words[i], words[i + 1]];
      icons.set(w, { w, pixels: words.slice(i + 2, i + 2 + w * h) });
      i += 2 + w * h;
    }
    const big = icons.get(128);
    assert.ok(big, `a 128-pixel icon among ${[...icons.keys()]}`);
    const at = (x, y) => big.pixels[y * big.w + x];
    assert.equal(at(0, 0) >>> 24, 0, "a transparent corner, outside the rounded square");
    const side = at(12, 64);
    assert.ok(side >>> 24 > 0xf0 && (side & 0xffffff) === 0xff6c37, `the logo's orange at its left edge: ${side.toString(16)}`);
    const letter = at(40, 64);
    assert.equal(letter & 0xffffff, 0xffffff, "the white letter");
  });

  it("answers every path of the embedded origin with a file or the page", async () => {
    const got = await app.session.executeAsync(`const done = arguments[0];
      const urls = ["kobu://app", "kobu://app/", "kobu://app/index.html", "kobu://app/login/",
                    "kobu://app/export-docs?x=1", "kobu://app/assets/missing-0000.js",
                    "kobu://app/logo.png", "kobu://app/logo%2Epng", "kobu://app/logo%252Epng"];
      Promise.all(urls.map((u) => fetch(u).then((r) => r.text(), (e) => "failed: " + e)))
        .then((texts) => done(Object.fromEntries(urls.map((u, i) => [u, texts[i]]))));`);
    const page = got["kobu://app/index.html"];
    assert.match(page, /<div id="root">/);
    for (const url of ["kobu://app", "kobu://app/", "kobu://app/login/", "kobu://app/export-docs?x=1",
                       "kobu://app/assets/missing-0000.js", "kobu://app/logo%252Epng"]) {
      assert.equal(got[url], page, url);
    }
    assert.notEqual(got["kobu://app/logo.png"], page);
    assert.equal(got["kobu://app/logo%2Epng"], got["kobu://app/logo.png"], "decoded once");
  });

  it("keeps the web view between 1280 × 800 and 3000 × 2800", async () => {
    const inner = () => app.session.execute("return [innerWidth, innerHeight]");
    assert.deepEqual(await inner(), [1280, 800]);
    await app.session.setWindowRect({ width: 640, height: 400 }).catch(() => {});
    await sleep(300);
    assert.deepEqual(await inner(), [1280, 800], "cannot shrink below the minimum");
    await app.session.setWindowRect({ width: 4000, height: 4000 }).catch(() => {});
    await sleep(300);
    assert.deepEqual(await inner(), [3000, 2800], "grows only to the maximum");
  });

  it("answers the page's synchronous commands", async () => {
    // The front end may keep entries of its own: this test owns one key.
    const key = "tab:e2e-probe";
    const cases = [
      ["get_request_logs", {}, { ok: true, value: [] }],
      ["get_request_logs", { limit: null }, { ok: true, value: [] }],
      ["get_request_logs", { limit: 5, extra: true }, { ok: true, value: [] }],
      ["set_request_log_user_cmd", { userId: "7", userLabel: "Ann" }, { ok: true, value: null }],
      ["set_request_log_user_cmd", {}, { ok: true, value: null }],
      ["clear_request_logs_cmd", {}, { ok: true, value: null }],
      ["cancel_http_request", { requestId: "nobody" }, { ok: true, value: null }],
      ["get_response_display_cmd", { key }, { ok: true, value: null }],
      ["set_response_display_cmd", { key, entry }, { ok: true, value: null }],
      ["get_response_display_cmd", { key }, { ok: true, value: entry }],
      ["touch_response_display_cmd", { key, unrelated: [1] }, { ok: true, value: null }],
    ];
    for (const [cmd, args, want] of cases) {
      assert.deepEqual(await invoke(app.session, cmd, args), want, `${cmd} ${JSON.stringify(args)}`);
    }
    const snapshot = async () => {
      const r = await invoke(app.session, "load_response_display_store_cmd");
      assert.equal(r.ok, true);
      assert.deepEqual(Object.keys(r.value), ["order", "entries"]);
      return r.value;
    };
    let store = await snapshot();
    assert.equal(store.order.at(-1), key, "touched last, so the most recent");
    assert.deepEqual(store.entries[key], entry);
    assert.deepEqual(await invoke(app.session, "clear_response_display_cmd", { key }), { ok: true, value: null });
    assert.deepEqual(await invoke(app.session, "get_response_display_cmd", { key }), { ok: true, value: null });
    store = await snapshot();
    assert.ok(!store.order.includes(key) && !(key in store.entries));
    // The data files are private to the user.
    const dataDir = path.join(app.env.XDG_DATA_HOME, "com.kobu.desktop");
    assert.equal(statSync(dataDir).mode & 0o777, 0o700);
    assert.equal(statSync(path.join(dataDir, "response_display.json")).mode & 0o777, 0o600);
  });

  it("refuses bad calls with the exact texts, as plain strings", async () => {
    const refused = (error) => ({ ok: false, error, type: "string" });
    const cases = [
      ["cancel_http_request", {},
        "invalid args `requestId` for command `cancel_http_request`: command cancel_http_request missing required key requestId"],
      ["cancel_http_request", { __bytes: [1, 2] },
        "invalid args `requestId` for command `cancel_http_request`: command cancel_http_request expected a value for key requestId but the IPC call used a bytes payload"],
      ["get_request_logs", { limit: -1 },
        "invalid args `limit` for command `get_request_logs`: invalid value: integer `-1`, expected u64"],
      ["get_request_logs", { limit: "10" },
        'invalid args `limit` for command `get_request_logs`: invalid type: string "10", expected u64'],
      ["touch_response_display_cmd", { key: 5 },
        "invalid args `key` for command `touch_response_display_cmd`: invalid type: integer `5`, expected a string"],
      ["GET_REQUEST_LOGS", {}, "Command GET_REQUEST_LOGS not found"],
      ["get_request_logs_cmd", {}, "Command get_request_logs_cmd not found"],
      ["nope", {}, "Command nope not found"],
      ["window.destroy", {}, "Command window.destroy not allowed by ACL"],
    ];
    for (const [cmd, args, text] of cases) {
      assert.deepEqual(await invoke(app.session, cmd, args), refused(text), cmd);
    }
    assert.deepEqual(await invoke(app.session, "app.version"), { ok: true, value: "1.0.7" });
  });

  it("never answers a frame other than the app's top frame", async () => {
    const seen = await app.session.executeAsync(`const done = arguments[0];
      const frame = document.createElement("iframe");
      frame.sandbox = "allow-scripts";
      frame.srcdoc = "<script>" +
        "const h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kobu;" +
        "const report = (r) => parent.postMessage(Object.assign({ ipc: typeof window.__KOBU_IPC__ }, r), '*');" +
        "if (!h) report({ handler: false });" +
        "else h.postMessage({ nonce: 'guess', cmd: 'get_request_logs', args: '{}' })" +
        "  .then((reply) => report({ reply }), (e) => report({ error: String(e) }));" +
        "<\\/script>";
      window.addEventListener("message", (e) => { frame.remove(); done(e.data); }, { once: true });
      document.body.appendChild(frame);`);
    assert.equal(seen.ipc, "undefined");
    if ("reply" in seen) {
      assert.deepEqual(JSON.parse(seen.reply), {
        ok: false,
        error: "IPC message refused: it did not come from the application's page",
      });
    } else {
      assert.ok(seen.handler === false || typeof seen.error === "string", JSON.stringify(seen));
    }
  });

  it("answers through setters the page puts on Object.prototype without showing them the token", async () => {
    const seen = await app.session.executeAsync(`const done = arguments[0];
      const seen = [];
      const keys = ["nonce", "cmd", "args", "bytes"];
      for (const key of keys) {
        const d = Object.create(null);
        d.configurable = true;
        d.set = function (v) { seen.push(key + "=" + String(v) + " " + JSON.stringify(this)); };
        Object.defineProperty(Object.prototype, key, d);
      }
      window.__KOBU_IPC__.invoke("app.version", {}).then(
        (value) => ({ value }), (error) => ({ error })).then((answer) => {
          for (const key of keys) delete Object.prototype[key];
          done({ answer, seen });
        });`);
    assert.deepEqual(seen, { answer: { value: "1.0.7" }, seen: [] });
  });

  it("still answers after 5,000 bridge calls", async () => {
    // Ten rounds of 500, so that a busy machine stays within one script's time limit; a
    // hang fails the round it happens in.
    let answered = 0;
    for (let round = 0; round < 10; round++) {
      const result = await app.session.executeAsync(`const done = arguments[0];
        (async () => {
          let answered = 0;
          // Garbage enough for the native side's collector to run during the calls.
          const pad = "x".repeat(20000);
          for (let batch = 0; batch < 5; batch++) {
            const calls = [];
            for (let i = 0; i < 100; i++) calls.push(window.__KOBU_IPC__.invoke("app.version", { pad }));
            for (const value of await Promise.all(calls)) if (value === "1.0.7") answered++;
          }
          return answered;
        })().then((answered) => done({ answered }), (error) => done({ error: String(error) }));`);
      assert.deepEqual(result, { answered: 500 }, `round ${round}`);
      answered += result.answered;
    }
    assert.equal(answered, 5000);
    // The page and the native window both still answer.
    assert.deepEqual(await invoke(app.session, "app.version"), { ok: true, value: "1.0.7" });
    assert.equal((await app.report()).window, true);
  });

  it("leaves the editing keys to the page and the web view", async () => {
    await app.session.execute(`
      const input = document.createElement("input");
      input.id = "e2e-keys";
      input.value = "select me";
      document.body.appendChild(input);
      window.__keys = [];
      input.addEventListener("keydown", (e) => window.__keys.push((e.ctrlKey ? "ctrl+" : "") + e.key));
      input.focus();
      input.setSelectionRange(0, 0);`);
    pressKeys("ctrl+a");
    const seen = await waitFor(() =>
      app.session.execute(`const i = document.getElementById("e2e-keys");
        return window.__keys.includes("ctrl+a") && [window.__keys, i.selectionStart, i.selectionEnd];`),
    );
    await app.session.execute("document.getElementById('e2e-keys').remove()");
    assert.ok(seen, "the page saw Ctrl+A");
    assert.deepEqual(seen.slice(1), [0, 9], "and the web view selected all");
  });

  it("delivers a task's channel messages in order, before its answer", async () => {
    const body = Buffer.alloc(1 << 20, 7);
    const server = http.createServer((req, res) => {
      res.writeHead(200, { "Content-Length": body.length });
      res.end(body);
    });
    await new Promise((r) => server.listen(0, "127.0.0.1", r));
    try {
      const url = `http://127.0.0.1:${server.address().port}/installer.bin`;
      const destPath = path.join(app.env.HOME, "Downloads", "installer.bin");
      const seen = await app.session.executeAsync(
        `const [url, destPath, done] = arguments;
         const events = [];
         const ch = window.__KOBU_IPC__.channel();
         ch.onmessage = (p) => events.push(p.percent);
         window.__KOBU_IPC__.invoke("download_release", { url, destPath, onProgress: ch }).then(
           (n) => { events.push("answer " + n); done(events); },
           (e) => { events.push("refused " + e); done(events); });`,
        [url, destPath],
      );
      assert.deepEqual(seen, [0, 95, 100, `answer ${body.length}`]);
      assert.equal(statSync(destPath).size, body.length);
    } finally {
      server.close();
    }
  });

  it("refuses to navigate away from the embedded origin", async () => {
    let hits = 0;
    const server = http.createServer((req, res) => {
      hits++;
      res.end("<title>elsewhere</title>");
    });
    await new Promise((r) => server.listen(0, "127.0.0.1", r));
    const url = `http://127.0.0.1:${server.address().port}/`;
    try {
      await app.session.execute("window.open(arguments[0]); location.href = arguments[0];", [url]);
      await sleep(1500);
      assert.match(await app.session.url(), /^kobu:\/\/app\//);
      assert.equal(hits, 0);
    } finally {
      server.close();
    }
  });
});

// Endless animations on probe elements: the live-sync ring (the chip itself needs a
// session) and a pulsing status dot.
const ENDLESS_ANIMATIONS = `const dot = document.createElement("span");
  dot.className = "pm-realtime-chip__dot";
  const pulse = document.createElement("span");
  pulse.className = "animate-pulse";
  document.body.append(dot, pulse);
  const names = { ring: getComputedStyle(dot, "::after").animationName, pulse: getComputedStyle(pulse).animationName };
  dot.remove();
  pulse.remove();
  return { paint: document.documentElement.dataset.paint ?? null, ...names };`;

describe("desktop painting", () => {
  // WebDriver's windows composite with GL; the override paints as where only software GL exists.
  for (const [policy, want] of [
    [undefined, { paint: null, ring: "pm-realtime-ring", pulse: "pulse" }],
    ["never", { paint: "software", ring: "none", pulse: "none" }],
  ]) {
    it(`keeps endless animations ${want.paint ? "still when painted in software" : "running when composited"}`, async () => {
      const app = await launch(undefined, (env) =>
        policy ? { ...env, KOBU_HARDWARE_ACCELERATION: policy } : env,
      );
      try {
        assert.deepEqual(await app.session.execute(ENDLESS_ANIMATIONS), want);
      } finally {
        await app.stop();
      }
    });
  }
});

describe("desktop menu", () => {
  // An input in the page holding `value`, focused, with [start, end] selected.
  const input = (value, start, end) => async (app) => {
    await app.session.execute(
      `const [value, start, end] = arguments;
       const input = document.createElement("input");
       input.id = "e2e-menu";
       input.value = value;
       document.body.appendChild(input);
       input.focus();
       input.setSelectionRange(start, end);`,
      [value, start, end],
    );
  };
  const field = (app) =>
    app.session.execute(`const i = document.getElementById("e2e-menu");
      return [i.value, i.selectionStart, i.selectionEnd, document.activeElement === i];`);
  // Each item is chosen as a click would choose it, in a run of its own.
  const cases = [
    ["About", async () => {}, async (app) => {
      const report = await waitFor(async () => {
        const r = await app.report();
        return r.about !== null && r;
      }, 5000);
      assert.equal(report.about, "Kobu", "the standard About panel is shown");
      assert.deepEqual(report.aboutLogo, [128, 128], "with the logo, not a missing-icon placeholder");
      assert.equal(report.window, true);
    }],
    ["Select All", input("select me", 0, 0), async (app) => {
      assert.deepEqual(
        await waitFor(async () => (await field(app))[2] === 9 && field(app), 5000),
        ["select me", 0, 9, true],
      );
    }],
    ["Cut", input("cut me", 0, 6), async (app) => {
      assert.deepEqual(
        await waitFor(async () => (await field(app))[0] === "" && field(app), 5000),
        ["", 0, 0, true],
      );
    }],
  ];
  for (const [item, setup, check] of cases) {
    it(`"${item}" acts on the window`, async () => {
      const app = await launch(undefined, (env) => ({ ...env, KOBU_TEST_MENU_ITEM: item }));
      try {
        await setup(app);
        process.kill(app.pid, CHOOSE_MENU_ITEM);
        await check(app);
        assert.ok(processAlive(app.pid));
      } finally {
        await app.stop();
      }
    });
  }
});

describe("desktop process lifetime", () => {
  it("survives the destruction of its window", async () => {
    const app = await launch();
    try {
      // Destroyed by the test hook: WebDriver would end the process itself when it
      // closes the last window.
      process.kill(app.pid, DESTROY_MAIN);
      await sleep(1500);
      assert.ok(processAlive(app.pid), "still running without a window");
      assert.equal((await app.report()).window, false);
      process.kill(app.pid, "SIGTERM");
      assert.ok(await waitFor(() => !processAlive(app.pid), 10000), "SIGTERM ends it");
    } finally {
      await app.stop();
    }
  });

  it("hands a close request to the page's listeners, which may keep the window", async () => {
    const app = await launch();
    try {
      const closeRequests = () => app.session.execute("return window.__closeRequests ?? 0");
      await app.session.execute(`window.__KOBU_IPC__.listen(
        "window.close-requested", () => { window.__closeRequests = (window.__closeRequests ?? 0) + 1; });`);
      // The application's own close guard listens too; with unsaved changes it keeps the window.
      await until("the test hooks", () => app.session.execute("return !!window.__KOBU_TEST_HOOKS__"));
      await app.session.execute("window.__KOBU_TEST_HOOKS__.addDirtyTab()");
      // Messages are handled in order: once a later call is answered, the listener is known.
      await invoke(app.session, "app.version");
      assert.deepEqual(await invoke(app.session, "window.close"), { ok: true, value: null });
      assert.equal(await waitFor(async () => (await closeRequests()) === 1 && 1, 5000), 1);
      assert.equal((await app.report()).window, true, "the page decides: the window stays");
      assert.ok(processAlive(app.pid));
    } finally {
      await app.stop();
    }
  });

  it("hands a close request to the page, whose close guard ends the process", async () => {
    const app = await launch();
    try {
      // The shell by itself never ends the process on a close request: the page's guard
      // (no unsaved tab here) asks for the exit.
      await until("the test hooks", () => app.session.execute("return !!window.__KOBU_TEST_HOOKS__"));
      await invoke(app.session, "window.close").catch(() => {});
      assert.ok(await waitFor(() => !processAlive(app.pid), 10000), "the process ended");
    } finally {
      await app.stop();
    }
  });

  it("keeps its data files in the temporary directory when there is no home", async () => {
    // Relative values cannot name a data directory; the run's directory is the cwd, so
    // whatever else reads them stays inside it.
    const app = await launch(undefined, (env, dir) => {
      mkdirSync(path.join(dir, "tmp"));
      return { ...env, HOME: "no-home", XDG_DATA_HOME: "no-data-home", TMPDIR: path.join(dir, "tmp") };
    });
    try {
      assert.deepEqual(await invoke(app.session, "set_response_display_cmd", { key: "tab:t", entry }), {
        ok: true,
        value: null,
      });
      const file = path.join(app.env.TMPDIR, "kobu-response_display.json");
      assert.equal(statSync(file).mode & 0o777, 0o600);
    } finally {
      await app.stop();
    }
  });

  it("keeps the page's web storage from one run to the next", async () => {
    const first = await launch();
    await first.session.execute("localStorage.setItem('kobu-e2e-probe', 'kept')");
    await sleep(300);
    await first.stop({ keep: true });
    const second = await launch(first.dir);
    try {
      assert.equal(await second.session.execute("return localStorage.getItem('kobu-e2e-probe')"), "kept");
    } finally {
      await second.stop();
    }
  });

  it("starts the file now installed again in place when the page asks to restart", async () => {
    const dir = mkdtempSync(path.join(tmpdir(), "kobu-desktop-"));
    const binary = path.join(dir, path.basename(KOBU_BIN));
    copyFileSync(KOBU_BIN, binary);
    chmodSync(binary, 0o755);
    const app = await launch(dir, (env) => env, binary);
    try {
      // An update is installed as a new file renamed over the old one.
      copyFileSync(KOBU_BIN, `${binary}.new`);
      chmodSync(`${binary}.new`, 0o755);
      renameSync(`${binary}.new`, binary);
      assert.equal(readlinkSync(`/proc/${app.pid}/exe`), `${binary} (deleted)`);
      rmSync(app.env.KOBU_TEST_REPORT, { force: true });
      // The answer may be lost with the old page; the new start writes the report again.
      await invoke(app.session, "process.restart").catch(() => {});
      assert.ok(await waitFor(() => existsSync(app.env.KOBU_TEST_REPORT), 15000), "came back");
      assert.ok(processAlive(app.pid), "the same process");
      assert.equal(readlinkSync(`/proc/${app.pid}/exe`), binary, "running the installed file");
      assert.equal(JSON.parse(readFileSync(app.env.KOBU_TEST_REPORT, "utf8")).title, "kobu");
    } finally {
      await app.stop();
    }
  });

  it("ends with the code the page asks to exit with", async () => {
    // Started through a script that keeps the exit code, which the driver does not show.
    const dir = mkdtempSync(path.join(tmpdir(), "kobu-desktop-"));
    const wrapper = path.join(dir, "run-kobu.sh");
    const codeFile = path.join(dir, "exit-code");
    writeFileSync(wrapper, `#!/bin/sh\n"${KOBU_BIN}" "$@"\necho $? > "${codeFile}"\n`);
    chmodSync(wrapper, 0o755);
    const app = await launch(dir, (env) => env, wrapper);
    try {
      await invoke(app.session, "process.exit", { code: 3 }).catch(() => {});
      assert.ok(await waitFor(() => !processAlive(app.pid), 10000));
      assert.ok(await waitFor(() => existsSync(codeFile), 5000));
      assert.equal(readFileSync(codeFile, "utf8").trim(), "3");
    } finally {
      await app.stop();
    }
  });

  // Started directly, so that the exit code can be seen.
  const enders = [
    ["\"Quit Kobu\"", () => CHOOSE_MENU_ITEM],
    ["Ctrl+Q", () => pressKeys("ctrl+q")],
    ["SIGTERM", () => "SIGTERM"],
    ["SIGINT", () => "SIGINT"],
  ];
  for (const [how, end] of enders) {
    it(`ends with code 0 on ${how}`, async () => {
      const { dir, env } = freshEnv();
      const child = spawn(KOBU_BIN, [], { env, stdio: ["ignore", "ignore", "pipe"] });
      const ended = new Promise((resolve) => child.on("exit", (code, sig) => resolve({ code, sig })));
      try {
        // A test build writes its report once start-up is done.
        const ready = await waitFor(() => existsSync(env.KOBU_TEST_REPORT), 15000);
        assert.ok(ready, "the window came up");
        const signal = end();
        if (signal) process.kill(child.pid, signal);
        assert.deepEqual(await ended, { code: 0, sig: null });
      } finally {
        child.kill("SIGKILL");
        await removeRunDir(dir);
      }
    });
  }
});
