// The file helpers and the window guards in a plain browser (Chromium against
// `vite preview`): a JSON save is a download under the suggested name, made safe, and
// none of the desktop window's guards are active.
//
// The front end is built in mode "test", which adds window.__KOBU_TEST_HOOKS__.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { startBrowserStack } from "./lib/browser_harness.mjs";

let stack;
let context;
let page;

before(async () => {
  stack = await startBrowserStack();
  context = await stack.browser.newContext({ acceptDownloads: true });
  page = await context.newPage();
  await page.goto(`${stack.appUrl}/login`);
  await page.waitForFunction(() => !!window.__KOBU_TEST_HOOKS__);
});
after(async () => {
  await context?.close();
  await stack?.stop();
});

describe("in a plain browser", () => {
  // `offered` is the name the page gives the download; Chromium itself adds the type's
  // ending to a name without one.
  for (const [name, offered, suggested] of [
    ["Shop-export", "Shop-export", "Shop-export.json"],
    ["Shop-export.json", "Shop-export.json", "Shop-export.json"],
    ["team/a\u0007b-export.json", "team_a_b-export.json", "team_a_b-export.json"],
  ]) {
    it(`saves JSON as a download offered as ${JSON.stringify(offered)} for ${JSON.stringify(name)}`, async () => {
      const value = { info: { name: "Shop" }, item: [{ name: "Orders" }] };
      const [download, result] = await Promise.all([
        page.waitForEvent("download"),
        page.evaluate(([n, v]) => window.__KOBU_TEST_HOOKS__.saveJsonFile(n, v), [name, value]),
      ]);
      assert.deepEqual(result, { status: "saved", path: offered });
      assert.equal(download.suggestedFilename(), suggested);
      assert.equal(readFileSync(await download.path(), "utf8"), JSON.stringify(value, null, 2));
    });
  }

  it("reveals nothing and says nothing", async () => {
    assert.equal(await page.evaluate(() => window.__KOBU_TEST_HOOKS__.revealInFolder("/home/m/a.json")), false);
    await page.waitForTimeout(300);
    assert.equal(await page.getByText("Could not open folder").count(), 0);
  });

  it("leaves the browser's own menu and keys alone", async () => {
    await page.evaluate(() => {
      window.__keys = [];
      window.addEventListener("keydown", (e) => window.__keys.push([e.code, e.defaultPrevented]));
    });
    for (const key of ["F5", "Control+KeyR", "F12", "Alt+ArrowLeft", "Control+BracketLeft"]) await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => window.__keys.filter(([code]) => !/Control|Alt/.test(code))), [
      ["F5", false],
      ["KeyR", false],
      ["F12", false],
      ["ArrowLeft", false],
      ["BracketLeft", false],
    ]);
    const menuCancelled = await page.evaluate(() => {
      const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      return event.defaultPrevented;
    });
    assert.equal(menuCancelled, false);
  });
});
