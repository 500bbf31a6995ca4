// The desktop window as an application (WebKitWebDriver driving $KOBU_BIN under Xvfb,
// real key presses and mouse clicks through XTest): the guards against browser keys and
// the web view's menu, the application's own menu, and the close guard with its question.
//
// The executable's front end is built in mode "test", which adds window.__KOBU_TEST_HOOKS__
// (a dirty tab without the workspace screen, an exit that fails or never ends, a tree-row
// stand-in with the application's menu).

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { processAlive, sleep, until, waitFor } from "./lib/webdriver.mjs";
import {
  clickButton,
  dialogText,
  launch,
  mappedWindows,
  pressKeys,
  run,
  screenshot,
  setTheme,
  xdo,
} from "./lib/desktop_app.mjs";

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
