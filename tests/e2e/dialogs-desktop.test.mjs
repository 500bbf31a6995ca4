// The shared dialogs in the desktop window, in light and dark, and the JSON save and
// reveal helpers through the real bridge (WebKitWebDriver driving $KOBU_BIN under Xvfb;
// the native save dialog answered with xdotool; an xdg-open stand-in records what the
// system was asked to open).
//
// The executable's front end is built in mode "test", which adds window.__KOBU_TEST_HOOKS__.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, unlinkSync, writeFileSync } from "node:fs";
import path from "node:path";
import { sleep, until, waitFor } from "./lib/webdriver.mjs";
import { dialogText, launch, run, screenshot, setTheme, xdo } from "./lib/desktop_app.mjs";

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
