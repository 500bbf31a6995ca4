// The code editor as the built front end carries it, in Chromium: it loads from the
// page's own files with no request leaving the machine, its JSON checking runs in its
// worker, it waits until an editor is shown, and its colours follow light and dark.

import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { useBrowserStack } from "./lib/browser_harness.mjs";

const artifacts = join(dirname(fileURLToPath(import.meta.url)), "artifacts");
const localHosts = new Set(["127.0.0.1", "localhost", "[::1]"]);

const stack = useBrowserStack();

/** A page that records every request it and its workers make. */
async function openPage(colorScheme) {
  const context = await stack.browser.newContext({ colorScheme, viewport: { width: 1400, height: 860 } });
  const requests = [];
  context.on("request", (r) => requests.push(r.url()));
  const page = await context.newPage();
  const workers = [];
  page.on("worker", (w) => workers.push(w));
  return { context, page, requests, workers };
}

function remote(urls) {
  return urls.filter((u) => {
    const url = new URL(u);
    if (url.protocol === "data:" || url.protocol === "blob:") return false;
    return !localHosts.has(url.hostname);
  });
}

const bodyEditor = (page) => page.locator(".monaco-editor").filter({ has: page.getByRole("textbox", { name: "Request body" }) });
const background = (page) =>
  page.evaluate(() => getComputedStyle(document.querySelector(".monaco-editor .monaco-editor-background")).backgroundColor);

// The component's own instance, through its loader; typing would add closing brackets.
const bodyModel = `(() => {
  const loaded = window.require("vs/editor/editor.main");
  return (loaded.m || loaded).editor.getModels().find((m) => m.getLanguageId() === "json");
})()`;

// The editor may show its text a moment before the page listens to it; set until it stays.
async function replaceBody(page, text) {
  await page.waitForFunction(
    ([model, value]) => {
      const m = eval(model);
      if (m.getValue() === value) return (window.__kept = (window.__kept ?? 0) + 1) >= 5;
      window.__kept = 0;
      m.setValue(value);
      return false;
    },
    [bodyModel, text],
    { polling: 200, timeout: 10000 },
  );
  await page.getByRole("textbox", { name: "Request body" }).focus();
}

const bodyText = (page) => page.evaluate((model) => eval(model).getValue(), bodyModel);

describe("code editor in a browser", () => {
  it("is not fetched before an editor is shown", async () => {
    const { context, page, requests } = await openPage("light");
    await page.goto(`${stack.appUrl}/login`);
    await page.getByRole("button").first().waitFor();
    await page.waitForLoadState("networkidle");
    assert.deepEqual(requests.filter((u) => u.includes("/monaco/") || u.includes("MonacoCodeEditor")), []);
    await context.close();
  });

  it("loads from the page's own files, checks JSON in its worker and follows the theme", async () => {
    const { context, page, requests, workers } = await openPage("light");
    await page.goto(`${stack.appUrl}/__test-editor?tab=body`);
    const editor = bodyEditor(page);
    await editor.waitFor({ timeout: 30000 });
    await page.locator(".monaco-editor .view-lines").first().waitFor();

    assert.ok(requests.some((u) => new URL(u).pathname.endsWith("/monaco/vs/loader.js")), "the loader came from the page's files");
    assert.equal(await page.evaluate(() => document.fonts.check("13px 'JetBrains Mono'")), true, "the bundled typeface is there");

    // Broken JSON gets an error mark from the worker; comments and trailing commas do not.
    await replaceBody(page, '{"a": }');
    await page.locator(".monaco-editor .squiggly-error").first().waitFor({ timeout: 20000 });
    assert.ok(workers.length > 0, "a worker was started");
    assert.ok(requests.some((u) => /\/monaco\/vs\/assets\/json\.worker-[\w-]+\.js$/.test(u)), "the JSON worker came from the page's files");
    await replaceBody(page, '{\n  // a comment\n  "a": 1,\n}');
    await page.waitForFunction(() => document.querySelectorAll(".monaco-editor .squiggly-error").length === 0, null, { timeout: 20000 });

    assert.equal(await background(page), "rgb(243, 244, 246)");
    mkdirSync(artifacts, { recursive: true });
    await page.screenshot({ path: join(artifacts, "code-editor-light.png") });

    await page.emulateMedia({ colorScheme: "dark" });
    await page.waitForFunction(
      () => getComputedStyle(document.querySelector(".monaco-editor .monaco-editor-background")).backgroundColor === "rgb(26, 26, 26)",
      null,
      { timeout: 10000 },
    );
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains("dark")), true);
    await page.screenshot({ path: join(artifacts, "code-editor-dark.png") });

    assert.deepEqual(remote(requests), [], "no request left the machine");
    await context.close();
  });

  it("keeps Ctrl+Enter and Shift+Alt+F for its own actions", async () => {
    const { context, page, requests } = await openPage("light");
    await page.goto(`${stack.appUrl}/__test-editor?tab=body`);
    await bodyEditor(page).waitFor({ timeout: 30000 });
    await replaceBody(page, '{"id":12345678901234567890,"a":[1]}');
    await page.keyboard.press("End");
    // Ctrl+Enter is the send shortcut in the body, never a line break.
    await page.keyboard.press("Control+Enter");
    assert.equal(await bodyText(page), '{"id":12345678901234567890,"a":[1]}');
    await page.keyboard.press("Shift+Alt+F");
    await page.waitForFunction((model) => eval(model).getValue().includes("\n"), bodyModel, { timeout: 10000 });
    assert.equal(await bodyText(page), '{\n  "id": 12345678901234567890,\n  "a": [\n    1\n  ]\n}');
    assert.deepEqual(remote(requests), []);
    await context.close();
  });

  it("Ctrl+F with the find box open focuses its input, and keys typed there stay in it", async () => {
    const { context, page } = await openPage("light");
    await page.goto(`${stack.appUrl}/__test-editor?tab=body`);
    await bodyEditor(page).waitFor({ timeout: 30000 });
    await replaceBody(page, '{"name": "Ada"}');
    await page.keyboard.press("Control+F");
    const find = page.locator(".monaco-editor .find-widget.visible .find-part textarea, .monaco-editor .find-widget.visible .find-part input").first();
    await find.waitFor({ timeout: 10000 });
    await page.waitForFunction(() => !!document.activeElement?.closest(".find-widget"), null, { timeout: 5000 });
    await page.keyboard.insertText("Ada");
    await page.keyboard.press("Control+Z");
    assert.equal(await bodyText(page), '{"name": "Ada"}', "Ctrl+Z in the find box did not undo in the editor");
    assert.equal(await find.inputValue(), "", "the find box took its own undo");
    await page.keyboard.insertText("Ada");
    await page.getByRole("textbox", { name: "Request body" }).focus();
    await page.keyboard.press("Control+F");
    const focused = await page.evaluate(() => {
      const el = document.activeElement;
      return { inFind: !!el?.closest(".find-widget"), selected: el.value.slice(el.selectionStart, el.selectionEnd) };
    });
    assert.deepEqual(focused, { inFind: true, selected: "Ada" });
    assert.equal(await page.locator(".monaco-editor .find-widget.visible").count(), 1, "the find box stayed open");
    await context.close();
  });
});
