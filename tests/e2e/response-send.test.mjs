// Sending from a tab and reading the response, in Chromium and in the desktop window,
// against the local test server: status, time, size, headers, raw, cancel during a
// delayed head, a hostile preview that must stay inside its sandbox, and (desktop) the
// response shown again after a restart on the same day.
//
// The workspace screen does not host the editor yet: the tests drive the send flow and
// the response panel on the page that builds of mode "test" carry at "/__test-send".

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { startBrowserStack } from "./lib/browser_harness.mjs";
import { hostileHtml, listenForReport, sendPage, startHttpTestServer } from "./lib/send_page.mjs";
import { startStandin } from "../standin/server.mjs";
import { childPids, processAlive, Session, startDriver, waitFor } from "./lib/webdriver.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const artifacts = join(root, "tests", "e2e", "artifacts");
const binary = process.env.KOBU_BIN ?? join(root, "build", "host", "kobu");

let server;
before(async () => {
  server = await startHttpTestServer();
});
after(() => server?.stop());

const hex = (text) => Buffer.from(text, "utf8").toString("hex");
const statusUrl = () => `${server.origin}/status?code=201&reason=Created&body=%7B%22a%22%3A1%7D&cors`;
const hostileUrl = () => `${server.origin}/bytes?ct=text%2Fhtml&cors&hex=${hex(hostileHtml)}`;

async function sendsAndShowsTheResponse(page) {
  await page.selectTab("Request A");
  await page.setUrl(statusUrl());
  await page.press("Send");
  const shown = await page.waitFor("the response", "const c = document.querySelector('.pm-http-status__code'); return c && c.textContent === '201';");
  assert.ok(shown);
  let panel = await page.panel();
  assert.equal(panel.phrase, "Created");
  assert.match(panel.time, /^\d+ ms$/);
  assert.equal(panel.size, "7 B");
  const headersTab = panel.tabs.find((t) => t.startsWith("Headers ("));
  assert.ok(headersTab, `tabs: ${panel.tabs}`);
  assert.deepEqual(panel.tabs.filter((t) => !t.startsWith("Headers")), ["Response", "Preview", "Raw", "Model"]);
  await page.editorShows("the pretty body", '"a": 1');

  await page.run("[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent.startsWith('Headers (')).click(); return true;");
  panel = await page.panel();
  const names = panel.headers.map(([name]) => name.toLowerCase());
  assert.ok(names.includes("content-length"), `headers: ${names}`);
  assert.equal(headersTab, `Headers (${panel.headers.length})`);

  await page.run("[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent === 'Raw').click(); return true;");
  await page.editorShows("the raw body", '{"a":1}');
}

async function cancelsDuringADelayedHead(page) {
  await page.selectTab("Request B");
  await page.setUrl(`${server.origin}/delay?ms=4000&cors`);
  await page.press("Send");
  await page.waitFor("the running send", "const s = document.querySelector('section[aria-label=\"Response\"] [role=status]'); return s && /^Loading \\d+\\.\\ds$/.test(s.textContent);");
  await page.press("Cancel");
  await page.waitFor("the cancellation", "return document.body.innerText.includes('Request cancelled');");
  const panel = await page.panel();
  assert.ok(panel.text.includes("Cancelled"));
  assert.equal(panel.status, null);
  assert.equal(await page.run("return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Send');"), true);
}

async function previewStaysInItsSandbox(page) {
  await page.selectTab("Request B");
  await page.run(listenForReport);
  await page.setUrl(hostileUrl());
  await page.press("Send");
  await page.waitFor("the hostile response", "const c = document.querySelector('.pm-http-status__code'); return c && c.textContent === '200';");
  await page.run("[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent === 'Preview').click(); return true;");
  const report = await page.waitFor("the frame's report", "return window.__hostile;");
  await new Promise((r) => setTimeout(r, 500));
  const blocked = (v) => v.startsWith("blocked:");
  assert.equal((await page.panel()).frame, "allow-scripts");
  for (const name of ["parentDocument", "topLocationRead", "localStorage", "sessionStorage", "parentBridge"]) {
    assert.ok(blocked(report[name]), `${name}: ${report[name]}`);
  }
  assert.ok(blocked(report.cookie) || !report.cookie.includes("kobu_hostile"), `cookie: ${report.cookie}`);
  assert.equal(report.ownBridge, "reached:undefined");
  assert.ok(report.popup === "reached:null" || blocked(report.popup), `popup: ${report.popup}`);
  const top = await page.run("return { path: location.pathname, hash: location.hash, cookie: document.cookie, page: !!document.querySelector('section[aria-label=\"Response\"]') };");
  assert.deepEqual(top, { path: "/__test-send", hash: "", cookie: top.cookie, page: true }, "the app's window was not navigated");
  assert.ok(!top.cookie.includes("kobu_hostile"));
  assert.ok(["reached:absent", "reached:posted"].includes(report.messageHandlers) || blocked(report.messageHandlers), report.messageHandlers);
  return report;
}

describe("send and see the response in Chromium", () => {
  let stack;
  let context;
  let page;
  before(async () => {
    stack = await startBrowserStack();
    context = await stack.browser.newContext({ colorScheme: "dark" });
    const tab = await context.newPage();
    await tab.goto(stack.appUrl);
    page = sendPage((body) => tab.evaluate(`(() => { ${body} })()`));
    page.tab = tab;
    await page.open();
  });
  after(async () => {
    await context?.close();
    await stack?.stop();
  });

  it("sends and shows status, time, size, headers and the raw body", () => sendsAndShowsTheResponse(page));
  it("cancels a send whose head is delayed", () => cancelsDuringADelayedHead(page));
  it("keeps a hostile preview inside its sandbox", async (t) => t.diagnostic(JSON.stringify(await previewStaysInItsSandbox(page))));
  it("shows tab A's response again after a reload", async () => {
    await page.tab.reload();
    await page.open();
    await page.waitFor("the restored response", "const c = document.querySelector('.pm-http-status__code'); return c && c.textContent === '201';");
  });
});

// One desktop executable under WebKitWebDriver; `stop` ends the process itself too.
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
  const page = sendPage((body) => session.execute(body));
  page.session = session;
  return {
    page,
    session,
    async stop() {
      await session.delete().catch(() => {});
      if (pid && processAlive(pid)) process.kill(pid, "SIGTERM");
      await waitFor(() => !pid || !processAlive(pid), 5000);
      driver.child.kill();
    },
  };
}

async function screenshot(session, name) {
  mkdirSync(artifacts, { recursive: true });
  const png = await session.cmd("GET", "/screenshot");
  writeFileSync(join(artifacts, name), Buffer.from(png, "base64"));
}

describe("send and see the response in the desktop window", () => {
  let standin;
  let app;
  before(async () => {
    assert.ok(existsSync(binary), `the executable ${binary} exists (build it first)`);
    standin = await startStandin({ port: Number(process.env.KOBU_TEST_STANDIN_PORT ?? 18787), log: () => {} });
    app = await launchDesktop();
    await app.page.run("localStorage.setItem('kobu-theme', 'dark'); return true;");
    await app.page.run("location.reload(); return true;");
    await new Promise((r) => setTimeout(r, 500));
    await app.page.open();
  });
  after(async () => {
    await app?.stop();
    await standin?.close();
  });

  it("sends and shows status, time, size, headers and the raw body", async () => {
    await sendsAndShowsTheResponse(app.page);
    await app.page.run("[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent === 'Response').click(); return true;");
    await new Promise((r) => setTimeout(r, 300));
    await screenshot(app.session, "response-dark.png");
  });

  it("cancels a send whose head is delayed", () => cancelsDuringADelayedHead(app.page));

  it("keeps a hostile preview inside its sandbox and away from the bridge", async (t) => {
    const report = await previewStaysInItsSandbox(app.page);
    t.diagnostic(JSON.stringify(report));
    const snapshot = await app.session.executeAsync(
      "const done = arguments[arguments.length - 1]; window.__KOBU_IPC__.invoke('load_response_display_store_cmd', {}).then(done, (e) => done({ failure: String(e) }));",
    );
    assert.ok(Array.isArray(snapshot.order), JSON.stringify(snapshot));
    assert.ok(!snapshot.order.includes("tab:hostile"), `the frame reached the bridge (${report.messageHandlers})`);
    await screenshot(app.session, "response-preview-dark.png");
  });

  it("shows a huge JSON body pretty, drawing only the rows in sight", async () => {
    await app.page.setUrl(`${server.origin}/json?bytes=${6 * 1024 * 1024}`);
    await app.page.press("Send");
    await app.page.waitFor("the 6 MB response", "const s = document.querySelector('[aria-label=\"Response size\"]'); return !!s && s.textContent === '6.00 MB';");
    await app.page.run("[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent === 'Response').click(); return true;");
    const rows = await app.page.waitFor(
      "its pretty rows",
      "const v = document.querySelector('section[aria-label=\"Response\"] [data-large-text]'); const r = v && [...v.querySelectorAll('.whitespace-pre')].map((x) => x.textContent); return r && r.length > 3 && r;",
    );
    assert.deepEqual(rows.slice(0, 4), ["[", "  {", '    "id": 0,', '    "name": "item 0",']);
    assert.ok(rows.length < 100, `${rows.length} rows drawn`);
    await screenshot(app.session, "response-huge-json-dark.png");
  });

  it("shows the response again after a restart on the same day, a long body as its cut copy", async () => {
    // Tab B's last response: a JSON body longer than the stored copy keeps.
    await app.page.selectTab("Request B");
    await app.page.setUrl(`${server.origin}/json?bytes=200000&cors`);
    await app.page.press("Send");
    await app.page.waitFor("the long response", "const s = document.querySelector('[aria-label=\"Response size\"]'); return !!s && /^19\\d\\.\\d\\d KB$/.test(s.textContent);");
    await app.stop();
    app = await launchDesktop();
    await app.page.run("localStorage.setItem('kobu-theme', 'light'); location.reload(); return true;");
    await new Promise((r) => setTimeout(r, 500));
    await app.page.open();
    await app.page.selectTab("Request A");
    await app.page.waitFor("the restored response", "const c = document.querySelector('.pm-http-status__code'); return c && c.textContent === '201';");
    const panel = await app.page.panel();
    assert.equal(panel.phrase, "Created");
    await app.page.editorShows("the restored body", '"a": 1');
    await screenshot(app.session, "response-light.png");

    await app.page.selectTab("Request B");
    await app.page.waitFor("tab B's restored response", "const s = document.querySelector('[aria-label=\"Response size\"]'); return !!s && /^19\\d\\.\\d\\d KB$/.test(s.textContent);");
    assert.equal(await app.page.run("return document.querySelector('[role=note]');"), null, "the Response tab shows no notice");
    await app.page.run("[...document.querySelectorAll('[role=tab]')].find((t) => t.textContent === 'Raw').click(); return true;");
    const note = await app.page.waitFor("the cut-copy notice", "const n = document.querySelector('section[aria-label=\"Response\"] [role=note]'); return n && n.textContent;");
    assert.match(note, /cut for storage/);
    await app.page.editorShows("the raw copy's first lines", '"id": 0');
  });
});
