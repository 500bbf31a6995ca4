// The request bar, the request editor and the Model tab in the desktop window: the URL
// and the Params table follow each other, sub-tabs switch, the Code tab writes the
// sample, the type generator runs in its worker, and the look in light and dark.
//
// The test drives the page that builds of mode "test" carry at "/__test-editor": the
// editor alone over a fixed sample request, without a service behind it.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startStandin } from "../standin/server.mjs";
import { childPids, processAlive, Session, startDriver, waitFor } from "./lib/webdriver.mjs";
import { untilPageAnswers } from "./lib/page_answer.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const artifacts = join(root, "tests", "e2e", "artifacts");
const binary = process.env.KOBU_BIN ?? join(root, "build", "host", "kobu");
const text = (s) => JSON.stringify(s);

async function launchDesktop() {
  const driver = await startDriver();
  const session = await Session.create(driver.base, binary);
  const children = childPids(driver.child.pid);
  const pid = [...children, ...children.flatMap(childPids)].find((p) => {
    try {
      return readFileSync(`/proc/${p}/comm`, "utf8").trim() === basename(binary).slice(0, 15);
    } catch {
      return false;
    }
  });
  return {
    session,
    async stop() {
      await session.delete().catch(() => {});
      if (pid && processAlive(pid)) process.kill(pid, "SIGTERM");
      await waitFor(() => !pid || !processAlive(pid), 5000);
      driver.child.kill();
    },
  };
}

function editorPage(session) {
  const run = (body) => session.execute(body);
  const until = (what, body, timeoutMs = 20000) => untilPageAnswers(run, what, body, timeoutMs);
  return {
    run,
    until,
    async open(query = "") {
      await until("the app", "return document.getElementById('root') && document.readyState === 'complete';");
      await run(`history.pushState({}, '', '/__test-editor${query}'); dispatchEvent(new PopStateEvent('popstate')); return true;`);
      await until("the editor page", "return !!document.querySelector('input[aria-label=\"Request name\"]');");
    },
    typeUrl(value) {
      return run(`const i = document.querySelector('input[aria-label="URL"]'); i.focus();
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(i, ${text(value)});
        i.dispatchEvent(new Event('input', { bubbles: true })); return true;`);
    },
    url: () => run("return document.querySelector('input[aria-label=\"URL\"]').value;"),
    rows: () =>
      run(`return [...document.querySelectorAll('[role=table] [role=row]')].slice(1).map((r) => [
        r.querySelector('input[aria-label="Key"]').value, r.querySelector('input[aria-label="Value"]').value,
        r.querySelector('input[type=checkbox]').checked]);`),
    click: (selector) => run(`document.querySelector(${text(selector)}).click(); return true;`),
    tab: (name) => run(`[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent.startsWith(${text(name)})).click(); return true;`),
    button: (name) => run(`[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === ${text(name)}).click(); return true;`),
    editorText: (region) =>
      run(`const l = document.querySelector(${text(region)} + ' .view-lines'); return l ? l.innerText.replace(/\\u00a0/g, ' ') : null;`),
  };
}

async function screenshot(session, name) {
  mkdirSync(artifacts, { recursive: true });
  // Let the last change reach the screen (and the generator's overlay go) first.
  await session.executeAsync("const done = arguments[arguments.length - 1]; setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(done)), 800);");
  const png = await session.cmd("GET", "/screenshot");
  writeFileSync(join(artifacts, name), Buffer.from(png, "base64"));
}

describe("request editor in the desktop window", () => {
  let standin;
  let app;
  let page;
  before(async () => {
    assert.ok(existsSync(binary), `the executable ${binary} exists (build it first)`);
    standin = await startStandin({ port: Number(process.env.KOBU_TEST_STANDIN_PORT ?? 18787), log: () => {} });
    app = await launchDesktop();
    page = editorPage(app.session);
    await page.run("localStorage.setItem('kobu-theme', 'light'); location.reload(); return true;");
    await new Promise((r) => setTimeout(r, 500));
    await page.open();
  });
  after(async () => {
    await app?.stop();
    await standin?.close();
  });

  it("keeps the URL and the Params rows in step, placeholders included", async () => {
    assert.deepEqual(await page.rows(), [["page", "2", true], ["debug", "1", false]]);
    // The sample body holds an array: the generator in its worker must handle it.
    const model = await page.until("the model output", "const l = document.querySelector('section[aria-label=\"Model\"] .view-lines'); return l && l.innerText.includes('CreateuserRequest') ? l.innerText.replace(/\\u00a0/g, ' ') : null;");
    assert.match(model, /tags: +string\[\];/);
    assert.match(model, /export interface CreateuserResponse/);
    await screenshot(app.session, "editor-params-light.png");

    await page.typeUrl("{{host}}/users?page=3&q={{term}}");
    assert.deepEqual(await page.rows(), [["page", "3", true], ["debug", "1", false], ["q", "{{term}}", true]]);
    await page.click('input[aria-label="Disable row"]');
    assert.equal(await page.url(), "{{host}}/users?q=%7B%7Bterm%7D%7D");
    await page.run("return document.querySelector('[title=\"Unsaved changes\"]').textContent === 'unsaved' || { failure: 'no badge' };");
  });

  it("adds a preset header once and shows the headers badge", async () => {
    await page.tab("Headers");
    await page.button("Accept");
    await page.button("Accept");
    const keys = await page.run("return [...document.querySelectorAll('input[aria-label=\"Key\"]')].map((i) => i.value);");
    assert.deepEqual(keys, ["Content-Type", "X-Trace", "Accept"]);
    const badge = await page.run("return [...document.querySelectorAll('[role=tab]')].find((t) => t.textContent.startsWith('Headers')).textContent;");
    assert.equal(badge, "Headers3");
    await screenshot(app.session, "editor-headers-light.png");
  });

  it("writes the sample code of the request in the chosen target", async () => {
    await page.tab("Code");
    const curl = await page.until("the cURL sample", "const l = document.querySelector('[role=tabpanel] .view-lines'); return l && l.innerText.includes('curl') ? l.innerText.replace(/\\u00a0/g, ' ') : null;");
    assert.match(curl, /curl -X POST 'http:\/\/api\.example\.com\/users\?q=%7B%7Bterm%7D%7D' \\/);
    assert.match(curl, /Authorization: Bearer /);
    await page.button("Python");
    await page.until("the Python sample", "const l = document.querySelector('[role=tabpanel] .view-lines'); return !!l && l.innerText.replace(/\\u00a0/g, ' ').startsWith('import requests');");
    const pressed = await page.run("return [...document.querySelectorAll('[role=group][aria-label=Language] button[aria-pressed=true]')].map((b) => b.textContent);");
    assert.deepEqual(pressed, ["Python", "TypeScript"]);
    await screenshot(app.session, "editor-code-light.png");
  });

  it("looks right in dark", async () => {
    await page.run("localStorage.setItem('kobu-theme', 'dark'); location.reload(); return true;");
    await new Promise((r) => setTimeout(r, 500));
    await page.open();
    await page.until("the model output", "const l = document.querySelector('section[aria-label=\"Model\"] .view-lines'); return !!l && l.innerText.includes('CreateuserRequest');");
    await screenshot(app.session, "editor-params-dark.png");
    await page.tab("Code");
    await page.until("the cURL sample", "const l = document.querySelector('[role=tabpanel] .view-lines'); return !!l && l.innerText.includes('curl');");
    await screenshot(app.session, "editor-code-dark.png");
    await page.tab("Headers");
    await screenshot(app.session, "editor-headers-dark.png");
  });
});
