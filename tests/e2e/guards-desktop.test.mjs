// The desktop window as an application (WebKitWebDriver driving $KOBU_BIN under Xvfb,
// real key presses and mouse clicks through XTest): the guards against browser keys and
// the web view's menu, the application's own menu, the close guard with its question,
// and the JSON save and reveal helpers through the real bridge.
//
// The executable's front end is built in mode "test", which adds window.__KOBU_TEST_HOOKS__
// (a dirty tab without the workspace screen, an exit that fails or never ends, the file
// helpers, a tree-row stand-in with the application's menu).

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { WRITE_REPORT } from "./lib/test_signals.mjs";
import { Session, childPids, processAlive, sleep, startDriver, until, waitFor } from "./lib/webdriver.mjs";

const repo = path.resolve(import.meta.dirname, "../..");
const KOBU_BIN = process.env.KOBU_BIN ?? path.join(repo, "build/host/kobu");
const PRESS_KEYS = path.join(path.dirname(path.dirname(KOBU_BIN)), "tests/unit/shell/kobu_press_keys");
const ARTIFACTS = path.join(repo, "tests/e2e/artifacts");

// One executable started by WebDriver through a script that keeps its exit code, with an
// xdg-open stand-in on PATH that only records what it was asked to open.
async function launch() {
  const dir = mkdtempSync(path.join(tmpdir(), "kobu-guards-"));
  const bin = path.join(dir, "bin");
  mkdirSync(bin);
  const opened = path.join(dir, "opened.log");
  writeFileSync(path.join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$1" >> "${opened}"\n`);
  chmodSync(path.join(bin, "xdg-open"), 0o755);
  const codeFile = path.join(dir, "exit-code");
  const wrapper = path.join(dir, "run-kobu.sh");
  writeFileSync(wrapper, `#!/bin/sh\n"${KOBU_BIN}" "$@"\necho $? > "${codeFile}"\n`);
  chmodSync(wrapper, 0o755);
  const env = {
    ...process.env,
    PATH: `${bin}:${process.env.PATH}`,
    XDG_DATA_HOME: path.join(dir, "data"),
    KOBU_TEST_REPORT: path.join(dir, "report.json"),
  };
  const driver = await startDriver({ env, cwd: dir });
  let session;
  try {
    session = await Session.create(driver.base, wrapper);
  } catch (e) {
    driver.child.kill();
    throw new Error(`${e.message}\n${driver.output()}`);
  }
  const children = childPids(driver.child.pid);
  const pid = [...children, ...children.flatMap(childPids)].find(
    (p) => readFileSync(`/proc/${p}/comm`, "utf8").trim() === path.basename(KOBU_BIN).slice(0, 15),
  );
  assert.ok(pid, "the executable runs under the driver");
  await until("the sign-in screen with the test hooks", () =>
    session
      .execute("return !!window.__KOBU_TEST_HOOKS__ && document.body.innerText.includes('Sign in to your account')")
      .catch(() => false),
  );
  return {
    dir,
    session,
    pid,
    opened: () => (existsSync(opened) ? readFileSync(opened, "utf8").split("\n").filter(Boolean) : []),
    exitCode: () => (existsSync(codeFile) ? readFileSync(codeFile, "utf8").trim() : null),
    async hasWindow() {
      const file = env.KOBU_TEST_REPORT;
      rmSync(file, { force: true });
      process.kill(pid, WRITE_REPORT);
      await waitFor(() => existsSync(file), 5000);
      return JSON.parse(readFileSync(file, "utf8")).window;
    },
    async stop() {
      await session.delete().catch(() => {});
      if (processAlive(pid)) process.kill(pid, "SIGTERM");
      await waitFor(() => !processAlive(pid), 5000);
      driver.child.kill();
      rmSync(dir, { recursive: true, force: true });
      await sleep(500);
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

const xdo = (...args) => execFileSync("xdotool", args.map(String), { encoding: "utf8" }).trim();

// Real key presses on the X display, with the pointer over the web view.
function pressKeys(...combos) {
  execFileSync(PRESS_KEYS, ["640", "400", ...combos]);
}

// Mapped windows on the display: a native menu the web view pops up is one more.
function mappedWindows() {
  const tree = execFileSync("xwininfo", ["-root", "-children"], { encoding: "utf8" });
  const ids = [...tree.matchAll(/^\s+(0x[0-9a-f]+)/gm)].map((m) => m[1]);
  return ids.filter((id) => /Map State: IsViewable/.test(execFileSync("xwininfo", ["-id", id], { encoding: "utf8" })));
}

// Runs `await expression` in the page (the hooks' promises included).
async function run(session, expression, args = []) {
  const answer = await session.executeAsync(
    `const done = arguments[arguments.length - 1];
     Promise.resolve().then(() => (${expression})).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: String(error) }));`,
    args,
  );
  return answer;
}

async function clickButton(session, label) {
  const found = await session.cmd("POST", "/element", {
    using: "xpath",
    value: `//button[normalize-space()='${label}']`,
  });
  await session.cmd("POST", `/element/${Object.values(found)[0]}/click`, {});
}

const dialogText = (session) =>
  session.execute("return [...document.querySelectorAll('[role=dialog]')].map((d) => d.innerText).join('|')");

async function screenshot(session, name) {
  mkdirSync(ARTIFACTS, { recursive: true });
  const png = await session.cmd("GET", "/screenshot");
  writeFileSync(path.join(ARTIFACTS, name), Buffer.from(png, "base64"));
}

async function setTheme(session, dark) {
  await session.execute("document.documentElement.classList.toggle('dark', arguments[0])", [dark]);
  // Software rendering of the blurred backdrop takes a while to reach the screen.
  await sleep(1500);
}

describe("window guards", () => {
  let app;
  let offset;

  before(async () => {
    app = await launch();
    await app.session.execute(`
      window.__keys = [];
      window.__pops = 0;
      window.__loadMark = "still here";
      window.addEventListener("keydown", (e) => window.__keys.push({ code: e.code, prevented: e.defaultPrevented }));
      window.addEventListener("popstate", () => window.__pops++);
      window.addEventListener("contextmenu", (e) => (window.__lastMenu = { target: e.target.id || e.target.tagName, prevented: e.defaultPrevented }));
      window.addEventListener("mousemove", (e) => (window.__offset = { x: e.screenX - e.clientX, y: e.screenY - e.clientY }));
      const field = document.createElement("textarea");
      field.id = "e2e-field";
      field.style.cssText = "position:fixed;left:400px;top:300px;width:300px;height:60px;z-index:20000";
      document.body.appendChild(field);
      window.__KOBU_TEST_HOOKS__.mountTreeRowStandIn();`);
    // Where the page's (0, 0) lies on the screen: below the window's menu bar.
    xdo("mousemove", 700, 500);
    await sleep(300);
    xdo("mousemove", 702, 502);
    offset = await until("the page's offset on the screen", () => app.session.execute("return window.__offset"));
  });

  after(async () => {
    await app?.stop();
  });

  const keysSeen = () => app.session.execute("return window.__keys");
  const screenOf = (x, y) => [x + offset.x, y + offset.y];

  it("keeps reload, developer-tool and history keys from acting, also in a text field", async () => {
    await app.session.execute("document.getElementById('e2e-field').focus()");
    const combos = [
      ["ctrl+r", "KeyR"],
      ["ctrl+shift+r", "KeyR"],
      ["F5", "F5"],
      ["F12", "F12"],
      ["ctrl+shift+i", "KeyI"],
      ["alt+Left", "ArrowLeft"],
      ["ctrl+bracketleft", "BracketLeft"],
      ["ctrl+bracketright", "BracketRight"],
    ];
    for (const [combo, code] of combos) {
      await app.session.execute("window.__keys = []");
      pressKeys(combo);
      const seen = await until(`${combo} reaching the page`, async () =>
        (await keysSeen()).find((k) => k.code === code),
      );
      assert.equal(seen.prevented, true, `${combo} has its default action cancelled`);
    }
    await sleep(500);
    assert.equal(await app.session.execute("return window.__loadMark"), "still here", "the page did not reload");
    assert.equal(await app.session.execute("return window.__pops"), 0, "no history move");
    assert.equal(await app.session.execute("return location.pathname"), "/login");
  });

  it("stays on the first page for the mouse's back button and a history back", async () => {
    await app.session.execute("window.__pops = 0");
    xdo("mousemove", ...screenOf(1000, 700), "click", 8);
    await sleep(800);
    assert.equal(await app.session.execute("return window.__pops"), 0, "the back button moved nothing");
    await app.session.execute("history.back()");
    await until("the history move", async () => (await app.session.execute("return window.__pops")) > 0);
    await sleep(500);
    assert.equal(await app.session.execute("return window.__loadMark"), "still here", "the page is still loaded");
    assert.equal(await app.session.execute("return location.pathname"), "/login");
  });

  it("lets copy, cut and paste work in a text field", async () => {
    await app.session.execute("const f = document.getElementById('e2e-field'); f.value = 'kobu'; f.focus(); f.select();");
    pressKeys("ctrl+c", "End", "ctrl+v");
    await until("the pasted copy", async () =>
      (await app.session.execute("return document.getElementById('e2e-field').value")) === "kobukobu",
    );
    await app.session.execute("document.getElementById('e2e-field').select()");
    pressKeys("ctrl+x");
    await until("the cut", async () => (await app.session.execute("return document.getElementById('e2e-field').value")) === "");
    pressKeys("ctrl+v");
    await until("the cut text pasted back", async () =>
      (await app.session.execute("return document.getElementById('e2e-field').value")) === "kobukobu",
    );
  });

  it("shows the native menu on a text field only, never on empty space", async () => {
    const before = mappedWindows().length;
    xdo("mousemove", ...screenOf(1000, 700), "click", 3);
    await sleep(800);
    const onEmpty = await app.session.execute("return window.__lastMenu");
    assert.equal(onEmpty.prevented, true, "the web view's menu is cancelled there");
    assert.notEqual(onEmpty.target, "e2e-field");
    assert.equal(mappedWindows().length, before, "no menu on empty space");

    xdo("mousemove", ...screenOf(500, 320), "click", 3);
    assert.ok(await waitFor(() => mappedWindows().length > before, 5000), "the text field's own menu opened");
    assert.deepEqual(await app.session.execute("return window.__lastMenu"), { target: "e2e-field", prevented: false });
    xdo("key", "Escape");
    assert.ok(await waitFor(() => mappedWindows().length === before, 5000), "and closed again");
  });

  it("opens only the application's menu on a tree row, and its shortcut chooses an entry", async () => {
    const row = await app.session.execute(
      "const r = document.getElementById('e2e-tree-row').getBoundingClientRect(); return { x: r.left + 20, y: r.top + 8 };",
    );
    const before = mappedWindows().length;
    xdo("mousemove", ...screenOf(row.x, row.y), "click", 3);
    const menu = await until("the application's menu", () =>
      app.session.execute(
        "const m = document.querySelector('[role=menu][aria-label=\"Context menu\"]'); if (!m) return window.__lastMenu; const r = m.getBoundingClientRect(); return { x: r.left, y: r.top, text: m.innerText };",
      ).then((v) => (v && v.text ? v : null)),
    ).catch(async (e) => {
      throw new Error(`${e.message}; last right click: ${JSON.stringify(await app.session.execute("return [window.__lastMenu, document.elementFromPoint(arguments[0], arguments[1])?.outerHTML.slice(0, 80)]", [row.x, row.y]))} row ${JSON.stringify(row)} offset ${JSON.stringify(offset)}`);
    });
    assert.ok(Math.abs(menu.x - row.x) <= 1 && Math.abs(menu.y - row.y) <= 1, JSON.stringify({ menu, row }));
    assert.match(menu.text, /Rename[\s\S]*Duplicate[\s\S]*Delete/);
    assert.equal(mappedWindows().length, before, "no native menu beside it");
    await setTheme(app.session, false);
    await screenshot(app.session, "context-menu-light.png");
    await setTheme(app.session, true);
    await screenshot(app.session, "context-menu-dark.png");

    await app.session.execute("document.activeElement && document.activeElement.blur()");
    pressKeys("F2");
    await until("the entry chosen by its key", async () =>
      (await app.session.execute("return window.__KOBU_TEST_HOOKS__.menuChoices")).includes("rename"),
    );
    assert.equal(await app.session.execute("return !!document.querySelector('[role=menu]')"), false, "and the menu closed");
  });
});

describe("close guard", () => {
  it("asks over a dirty visible tab; Cancel keeps the window, Close anyway exits with 0", async () => {
    const app = await launch();
    try {
      await app.session.execute("window.__KOBU_TEST_HOOKS__.addDirtyTab()");
      await run(app.session, "window.__KOBU_IPC__.invoke('window.close')");
      await until("the question", async () => (await dialogText(app.session)).includes("Unsaved changes"));
      assert.match(await dialogText(app.session), /You have unsaved changes in one or more tabs\. Closing the app will discard them\./);
      await setTheme(app.session, false);
      await screenshot(app.session, "close-guard-light.png");
      await setTheme(app.session, true);
      await screenshot(app.session, "close-guard-dark.png");

      await clickButton(app.session, "Cancel");
      await until("the question gone", async () => (await dialogText(app.session)) === "");
      assert.equal(await app.hasWindow(), true, "the window stays");
      assert.ok(processAlive(app.pid));

      await run(app.session, "window.__KOBU_IPC__.invoke('window.close')");
      await until("the question again", async () => (await dialogText(app.session)).includes("Unsaved changes"));
      // The process may end before the click is answered.
      await clickButton(app.session, "Close anyway").catch(() => {});
      assert.ok(await waitFor(() => !processAlive(app.pid), 10000), "the process ended");
      assert.equal(await until("the exit code", () => app.exitCode()), "0");
    } finally {
      await app.stop();
    }
  });

  it("closes at once with clean tabs, and when the only dirty tab is hidden", async () => {
    const app = await launch();
    try {
      await app.session.execute("window.__KOBU_TEST_HOOKS__.addDirtyTab({ hidden: true })");
      await run(app.session, "window.__KOBU_IPC__.invoke('window.close')").catch(() => {});
      assert.ok(await waitFor(() => !processAlive(app.pid), 10000), "the process ended");
      assert.equal(await until("the exit code", () => app.exitCode()), "0");
    } finally {
      await app.stop();
    }
  });

  it("asks nothing for a second close while the exit is under way", async () => {
    const app = await launch();
    try {
      await app.session.execute("window.__KOBU_TEST_HOOKS__.holdProcessExit(); window.__KOBU_TEST_HOOKS__.addDirtyTab()");
      await run(app.session, "window.__KOBU_IPC__.invoke('window.close')");
      await until("the question", async () => (await dialogText(app.session)).includes("Unsaved changes"));
      await clickButton(app.session, "Close anyway");
      await sleep(300);
      await run(app.session, "window.__KOBU_IPC__.invoke('window.close')");
      await sleep(800);
      const dialogs = await app.session.execute("return document.querySelectorAll('[role=dialog]').length");
      assert.ok(dialogs <= 1, `no second question (${dialogs} dialogs)`);
      assert.equal(await app.hasWindow(), true);
    } finally {
      await app.stop();
    }
  });

  it("after a failed exit the window still goes away", async () => {
    const app = await launch();
    try {
      await app.session.execute("window.__KOBU_TEST_HOOKS__.failProcessExit()");
      // The page may go with its window before the script's answer.
      await run(app.session, "window.__KOBU_IPC__.invoke('window.close')").catch(() => {});
      assert.ok(await waitFor(async () => (await app.hasWindow()) === false, 10000), "the window is gone");
      assert.ok(processAlive(app.pid), "the process lives on without it, as after any last window");
    } finally {
      await app.stop();
    }
  });
});

describe("shared dialogs", () => {
  for (const [kind, texts] of [
    ["name-prompt", ["New folder", "Cancel", "Create"]],
    ["unsaved-changes", ["This tab has changes that have not been saved. Save before closing?", "Discard", "Save & Close"]],
    ["export-done", ["Project exported", "Shop was saved successfully.", "Open folder", "Done"]],
  ]) {
    it(`${kind} in light and dark`, async () => {
      const app = await launch();
      try {
        await app.session.execute("window.__KOBU_TEST_HOOKS__.showDialog(arguments[0])", [kind]);
        const shown = await until(`the ${kind} dialog`, async () => {
          const text = await dialogText(app.session);
          return texts.every((t) => text.includes(t)) && text;
        });
        assert.ok(shown);
        for (const dark of [false, true]) {
          await setTheme(app.session, dark);
          await screenshot(app.session, `dialog-${kind}-${dark ? "dark" : "light"}.png`);
        }
      } finally {
        await app.stop();
      }
    });
  }
});

describe("file helpers through the real bridge", () => {
  let app;
  let downloads;
  before(async () => {
    app = await launch();
    downloads = (await run(app.session, "window.__KOBU_IPC__.invoke('path.resolve_directory', { directory: 'download' })")).value;
    mkdirSync(downloads, { recursive: true });
  });
  after(async () => {
    await app?.stop();
  });

  // Types into the native dialog titled `title` (no window manager: focus it directly).
  async function answerDialog(title, keys) {
    const id = await waitFor(() => {
      try {
        return xdo("search", "--name", `^${title}$`).split("\n")[0];
      } catch {
        return "";
      }
    }, 10000);
    assert.ok(id, `the dialog "${title}" opened`);
    await sleep(300);
    xdo("windowfocus", "--sync", id);
    for (const step of keys) {
      if (step.type) xdo("type", "--delay", 5, step.type);
      else xdo("key", step.key);
      await sleep(150);
    }
  }

  it("saves the value as indented JSON where the user chose, and reports that path", async () => {
    const target = path.join(downloads, "chosen.json");
    const pending = run(app.session, "window.__KOBU_TEST_HOOKS__.saveJsonFile(arguments[0], arguments[1])", [
      "Shop/../x",
      { info: { name: "Shop" } },
    ]);
    await answerDialog("Save File", [{ key: "ctrl+a" }, { type: target }, { key: "Return" }]);
    assert.deepEqual(await pending, { ok: true, value: { status: "saved", path: target } });
    assert.equal(readFileSync(target, "utf8"), JSON.stringify({ info: { name: "Shop" } }, null, 2));

    const cancelled = run(app.session, "window.__KOBU_TEST_HOOKS__.saveJsonFile('Shop-export', 1)");
    await answerDialog("Save File", [{ key: "Escape" }]);
    assert.deepEqual(await cancelled, { ok: true, value: { status: "cancelled" } });
  });

  it("reveals a saved file, and falls back to opening the folder of one that moved away", async () => {
    const kept = path.join(downloads, "kept.json");
    writeFileSync(kept, "{}");
    assert.deepEqual(await run(app.session, "window.__KOBU_TEST_HOOKS__.revealInFolder(arguments[0])", [kept]), {
      ok: true,
      value: true,
    });
    await until("the folder handed to the system", () => app.opened().includes(downloads));

    const gone = path.join(downloads, "moved-away.json");
    const before = app.opened().length;
    assert.deepEqual(await run(app.session, "window.__KOBU_TEST_HOOKS__.revealInFolder(arguments[0])", [gone]), {
      ok: true,
      value: true,
    });
    await until("the folder opened instead", () => app.opened().length > before);
    assert.equal(app.opened().at(-1), downloads);

    assert.deepEqual(await run(app.session, "window.__KOBU_TEST_HOOKS__.revealInFolder('/etc/kobu-nothing/x.json')"), {
      ok: true,
      value: false,
    });
    await until("the failure toast", () => app.session.execute("return document.body.innerText.includes('Could not open folder')"));
    unlinkSync(kept);
  });
});
