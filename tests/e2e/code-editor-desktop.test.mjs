// The code editor, the Body and Authorization sub-tabs and a variable input's popover in
// the desktop window: the editor's files and its JSON worker come from the embedded
// files, and the look in light and dark (screenshots under tests/e2e/artifacts/).
//
// The workspace screen does not host the editor yet: the test drives the page that
// builds of mode "test" carry at "/__test-editor".

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { screenshot } from "./lib/desktop_app.mjs";
import { startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { untilPageAnswers } from "./lib/page_answer.mjs";

const text = (s) => JSON.stringify(s);

const bodyModel = `(() => {
  const loaded = window.require && window.require("vs/editor/editor.main");
  return loaded && (loaded.m || loaded).editor.getModels().find((m) => m.getLanguageId() === "json");
})()`;

function driver(session) {
  const run = (body) => session.execute(body);
  const until = (what, body, timeoutMs = 20000) => untilPageAnswers(run, what, body, timeoutMs);
  return {
    run,
    until,
    async open(theme) {
      await until("the app", "return document.readyState === 'complete' && !!document.getElementById('root');");
      await run(`localStorage.setItem('kobu-theme', ${text(theme)}); location.reload(); return true;`);
      await new Promise((r) => setTimeout(r, 500));
      await until("the app again", "return document.readyState === 'complete' && !!document.getElementById('root');");
      await run("history.pushState({}, '', '/__test-editor?tab=body'); dispatchEvent(new PopStateEvent('popstate')); return true;");
      await until("the body editor", "const l = document.querySelector('.monaco-editor .view-lines'); return !!l && l.innerText.includes('Ada');", 30000);
      await new Promise((r) => setTimeout(r, 300));
    },
    tab: (name) => run(`[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent.startsWith(${text(name)})).click(); return true;`),
    // The editor may show its text a moment before the page listens to it; set until it stays.
    setBody: (value) =>
      until(
        "the body to take the text",
        `const m = ${bodyModel}; if (m.getValue() !== ${text(value)}) { window.__kept = 0; m.setValue(${text(value)}); return false; }
         window.__kept = (window.__kept ?? 0) + 1; return window.__kept >= 5;`,
      ),
    background: () => run("return getComputedStyle(document.querySelector('.monaco-editor .monaco-editor-background')).backgroundColor;"),
  };
}

describe("code editor in the desktop window", () => {
  let stack;
  let page;
  before(async () => {
    stack = await startDesktopWithStandin();
    page = driver(stack.session);
  });
  after(async () => {
    await stack?.stop();
  });

  it("loads from the embedded files and checks JSON in its worker there", async () => {
    await page.open("light");
    // The web view keeps no timing entries for its own scheme; the page's elements say where they came from.
    const sources = await page.run("return [...document.querySelectorAll('script[src], link[href]')].map((e) => e.src || e.href);");
    assert.ok(sources.includes("kobu://app/monaco/vs/loader.js"), sources.join("\n"));
    assert.deepEqual(sources.filter((u) => !/^(kobu:|data:|blob:)/.test(u)), []);

    await page.setBody('{"a": }');
    await page.until("an error mark from the worker", "return document.querySelectorAll('.monaco-editor .squiggly-error').length > 0;");
    await page.setBody('{\n  // a comment\n  "a": 1,\n}');
    await page.until("no error marks", "return document.querySelectorAll('.monaco-editor .squiggly-error').length === 0;");
    assert.equal(await page.background(), "rgb(243, 244, 246)");
    await screenshot(stack.session, "body-json-light.png");
  });

  it("shows the form rows, the authorisation fields and the suggestions in light and dark", async () => {
    for (const theme of ["light", "dark"]) {
      await page.open(theme);
      assert.equal(await page.background(), theme === "dark" ? "rgb(26, 26, 26)" : "rgb(243, 244, 246)");
      await screenshot(stack.session, `body-json-${theme}.png`);
      await page.run("[...document.querySelectorAll('[role=radio]')].find((b) => b.textContent === 'multipart/form-data').click(); return true;");
      await page.until("the form rows", "return document.querySelectorAll('[role=radiogroup][aria-label=\"Field type\"]').length > 0;");
      await page.run("[...document.querySelectorAll('[role=radio]')].find((b) => b.textContent === 'File').click(); return true;");
      await page.until("the Browse button", "return [...document.querySelectorAll('button')].some((b) => b.textContent === 'Browse');");
      await screenshot(stack.session, `body-form-${theme}.png`);

      await page.tab("Authorization");
      await page.until("the token field", "return !!document.querySelector('input[aria-label=\"Token\"]');");
      await page.run(`const i = document.querySelector('input[aria-label="URL"]'); i.focus();
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(i, i.value + ' {{');
        i.dispatchEvent(new Event('input', { bubbles: true })); return true;`);
      const options = await page.until(
        "the suggestions",
        "const o = [...document.querySelectorAll('[role=option]')].map((e) => e.getAttribute('aria-label')); return o.length ? o : null;",
      );
      assert.deepEqual(options, ["host api.example.com", "token (empty)"]);
      await new Promise((r) => setTimeout(r, 300));
      await screenshot(stack.session, `auth-suggestions-${theme}.png`);
    }
  });
});
