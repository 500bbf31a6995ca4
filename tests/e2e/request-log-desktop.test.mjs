// The request log in the desktop window (WebKitWebDriver driving $KOBU_BIN under Xvfb with
// the stand-in): two requests sent from the workspace, one direct and one through a custom
// proxy (tinyproxy), appear in the settings dialog's "Request logs" tab with the client
// address a local IP-echo endpoint gave, the signed-in member and the proxy use; the log
// is exported through the native save dialog into Downloads and cleared. Screenshots of
// the panel in light and dark land in tests/e2e/artifacts.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { signInWithLoggedCode, startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { run, screenshot, setTheme } from "./lib/desktop_app.mjs";
import { answerDialog } from "./lib/native_dialog.mjs";
import { uncheckedMemberCalls } from "./lib/service_calls.mjs";
import { startTinyproxy } from "./lib/tinyproxy.mjs";
import { sleep, until, waitFor } from "./lib/webdriver.mjs";

const MOBILE = "09120000071";
const TOKEN = "tok-log-keeper";
// Documentation addresses: public by the log's rule, so the lookup keeps them.
const DIRECT_ADDRESS = "203.0.113.7";
const PROXIED_ADDRESS = "198.51.100.20";

const work = mkdtempSync(path.join(tmpdir(), "kobu-request-log-"));
const dataHome = path.join(work, "data");
const children = [];
const servers = [];
const echoed = [];
let stack, session, apiPort, tinyPort;

function listen(handler) {
  const server = createServer(handler);
  servers.push(server);
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server.address().port)));
}

const js = (script, args = []) => session.execute(script, args);
const bodyText = () => js("return document.body.innerText");

// A visible element by role and accessible name (aria-label, else its text), inside `within`.
const FIND = `
  const [role, name, within] = arguments;
  const roles = { button: 'button,[role="button"]', treeitem: '[role="treeitem"]', tab: '[role="tab"]', textbox: 'input,textarea' };
  const root = within ? document.querySelector(within) : document;
  if (!root) return null;
  const label = (el) => (el.getAttribute("aria-label") || el.textContent || "").trim();
  return [...root.querySelectorAll(roles[role])].find((el) => label(el) === name && !el.disabled && el.getClientRects().length > 0) ?? null;
`;
async function click(role, name, within) {
  const element = await until(`the ${role} "${name}"`, () => js(FIND, [role, name, within ?? null]).catch(() => null), 30000);
  await session.cmd("POST", `/element/${Object.values(element)[0]}/click`, {});
}
async function fill(label, value) {
  const id = await session.findElement(`[aria-label=${JSON.stringify(label)}]`);
  // Select all and type: a WebDriver clear leaves a controlled field's state behind.
  await session.cmd("POST", `/element/${id}/value`, { text: "\uE009a\uE000" });
  await session.cmd("POST", `/element/${id}/value`, { text: value });
}
const settingsOpen = () => js("return !!document.querySelector('[aria-label=\"Settings sections\"]')");
async function openSettings(tabName) {
  // A click while the account menu still grows in can miss its item: try again.
  for (let attempt = 0; attempt < 3 && !(await settingsOpen()); attempt++) {
    if (!(await js(FIND, ["button", "Settings", null]))) await click("button", "Account");
    await sleep(600);
    await click("button", "Settings");
    await waitFor(settingsOpen, 5000);
  }
  await until("the settings dialog", settingsOpen);
  await click("tab", tabName);
}
async function closeSettings() {
  // The dialog's own close button: Escape is lost when the focus has left the dialog.
  await click("button", "Close", "[role=dialog]");
  await until("the settings dialog closed", async () => !(await settingsOpen()));
}

// The rows of the log panel as the user reads them.
const logRows = () =>
  js("return [...document.querySelectorAll('[aria-label=\"Logged requests\"] li')].map((li) => li.innerText.replace(/\\s+/g, ' ').trim())");

async function sendRequest(name) {
  await click("treeitem", name);
  await until(`the tab of ${name}`, async () => (await js("return document.querySelector('input[aria-label=\"URL\"]')?.value ?? ''")).includes("/orders"), 30000);
  const before = seen.length;
  await click("button", "Send");
  await until(`the answer to ${name}`, async () => seen.length > before && (await bodyText()).includes("201"), 30000);
}

const seen = [];

before(async () => {
  // The IP-echo endpoint: what it sees through tinyproxy (which adds Via) differs from direct.
  const echoPort = await listen((req, res) => {
    echoed.push({ url: req.url, via: req.headers.via ?? null });
    res.writeHead(200, { "content-type": "text/plain" });
    res.end(`${req.headers.via ? PROXIED_ADDRESS : DIRECT_ADDRESS}\n`);
  });
  apiPort = await listen((req, res) => {
    req.resume();
    req.on("end", () => {
      seen.push({ method: req.method, url: req.url, via: req.headers.via ?? null });
      res.writeHead(201, { "content-type": "application/json" });
      res.end(JSON.stringify({ id: seen.length }));
    });
  });
  const proxy = await startTinyproxy(work);
  children.push(proxy.child);
  tinyPort = proxy.port;
  // A build made for tests asks no address endpoint unless told one.
  process.env.KOBU_EGRESS_IP_ECHO_URL = `http://127.0.0.1:${echoPort}/ip`;
  // A data folder of its own: the log must hold this suite's sends only, whatever ran before.
  stack = await startDesktopWithStandin({
    seed: { users: [{ mobile: MOBILE, name: "Log Keeper", email: "keeper@example.com", token: TOKEN }], workspaces: [{ name: "Log team", owner: MOBILE }] },
    env: { ...process.env, XDG_DATA_HOME: dataHome },
  });
  session = stack.session;
  const api = uncheckedMemberCalls(stack.standin, TOKEN);
  const workspaceId = (await api("GET", "/workspaces")).workspaces[0].id;
  const project = await api("POST", `/workspace/${workspaceId}/projects`, { name: "Shop", color: "#10b981" });
  const folder = await api("POST", `/project/${project.id}/folders`, { name: "Orders" });
  await api("POST", `/folder/${folder.id}/requests`, { name: "List orders", method: "GET", url: `http://127.0.0.1:${apiPort}/orders`, body_type: "none", body: "" });
  // 0.0.0.0 is no private or local host, so the engine takes the custom proxy for it.
  await api("POST", `/folder/${folder.id}/requests`, { name: "Add order", method: "POST", url: `http://0.0.0.0:${apiPort}/orders`, body_type: "json", body: '{"item":"tea"}' });

  await signInWithLoggedCode(stack, MOBILE);
  await until("the workspace screen", async () => (await bodyText()).includes("Shop"), 30000);
});

after(async () => {
  await stack?.stop();
  for (const child of children) child.kill();
  for (const server of servers) {
    server.closeAllConnections();
    server.close();
  }
  rmSync(work, { recursive: true, force: true });
});

describe("request log in the desktop window", () => {
  it("logs two sent requests with address, member and proxy use, exports and clears them", async (t) => {
    t.after(async () => {
      if (t.passed === false) await screenshot(session, "request-log-failure.png").catch(() => {});
    });
    await openSettings("Network");
    await fill("Custom proxy URL for requests", `http://127.0.0.1:${tinyPort}`);
    await click("button", "Confirm", "[role=dialog]");
    await until("the proxy stored", async () =>
      (await js("return JSON.parse(localStorage.getItem('kobu-app-settings') || '{}').state?.customProxyUrl ?? ''")) === `http://127.0.0.1:${tinyPort}`,
    30000);
    await closeSettings();

    await click("treeitem", "Shop");
    await click("treeitem", "Orders");
    await sendRequest("List orders");
    await sendRequest("Add order");
    assert.deepEqual(
      seen.map(({ method, via }) => [method, via !== null]),
      [["GET", false], ["POST", true]],
      "the local target went direct and the other through tinyproxy",
    );
    assert.ok(echoed.some((e) => e.via) && echoed.some((e) => !e.via), "the address was asked both ways");

    const dataDir = path.join(dataHome, "com.kobu.desktop");
    const logFile = path.join(dataDir, "request_logs.jsonl");
    const lines = readFileSync(logFile, "utf8").trim().split("\n").map((l) => JSON.parse(l));
    assert.equal(lines.length, 2, "one line per sent request, none for the app's own calls");

    await openSettings("Request logs");
    const rows = await until("two logged requests", async () => ((await logRows()).length === 2 ? logRows() : null), 30000);
    assert.match(rows[0], new RegExp(`^.+ 201 POST ${PROXIED_ADDRESS.replace(/\./g, "\\.")} · Log Keeper `));
    assert.ok(rows[0].includes(`http://0.0.0.0:${apiPort}/orders`), rows[0]);
    assert.match(rows[0], / ms · \d+ B · proxy$/);
    assert.match(rows[1], new RegExp(`^.+ 201 GET ${DIRECT_ADDRESS.replace(/\./g, "\\.")} · Log Keeper `));
    assert.match(rows[1], / ms · \d+ B$/, "no proxy for the local target");
    const header = await js("return document.querySelector('[aria-label=\"Request logs\"] p').innerText");
    assert.equal(header, "User-sent HTTP requests only (Send / Auto request). App API calls are not logged. Timestamps in UTC.");
    assert.match(rows[0], /\d{2}:\d{2}:\d{2} UTC/);

    for (const dark of [false, true]) {
      await setTheme(session, dark);
      await screenshot(session, `request-log-panel-${dark ? "dark" : "light"}.png`);
    }
    await setTheme(session, false);

    // Export into Downloads through the native save dialog.
    const downloads = await run(session, "window.__KOBU_IPC__.invoke('path.resolve_directory', { directory: 'download' })");
    assert.equal(downloads.ok, true, JSON.stringify(downloads));
    mkdirSync(downloads.value, { recursive: true });
    const target = path.join(downloads.value, "request-log-export.json");
    rmSync(target, { force: true });
    await click("button", "Export logs");
    await answerDialog("Save File", [{ key: "ctrl+a" }, { type: target }, { key: "Return" }], { timeoutMs: 15000 });
    await until("the export toast", async () => (await bodyText()).includes("Request logs exported"), 30000);
    const exported = JSON.parse(readFileSync(target, "utf8"));
    assert.equal(exported.timeZone, "UTC");
    assert.equal(exported.count, 2);
    assert.match(exported.exportedAt, /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
    assert.deepEqual(
      exported.logs.map((l) => [l.method, l.clientIp, l.userId, l.userLabel, l.useProxy, l.status]),
      [
        ["POST", PROXIED_ADDRESS, MOBILE, "Log Keeper", true, 201],
        ["GET", DIRECT_ADDRESS, MOBILE, "Log Keeper", false, 201],
      ],
    );
    assert.deepEqual(exported.logs.map(({ timestampLocal, ...entry }) => entry), [lines[1], lines[0]], "the entries as the back end keeps them");
    assert.ok(exported.logs.every((l) => /\d{2}:\d{2}:\d{2} UTC$/.test(l.timestampLocal)));
    rmSync(target, { force: true });

    // A zone change re-reads the times at once.
    await session.cmd("POST", `/element/${await session.findElement('[aria-label="Log timezone"] option[value="Asia/Tokyo"]')}/click`, {});
    await until("the times in Tokyo", async () => (await logRows()).every((r) => r.includes("GMT+9")));

    await click("button", "Clear logs");
    await until("the question", async () => (await bodyText()).includes("Clear all request logs?"));
    // Let the toast go and the dialog finish growing in.
    await sleep(2500);
    await screenshot(session, "request-log-clear-light.png");
    await click("button", "Clear all logs");
    await until("the empty log", async () => (await bodyText()).includes("No requests logged yet."), 30000);
    assert.ok((await bodyText()).includes("Request logs cleared"));
    assert.equal(existsSync(logFile), false, "the file is gone");
    await setTheme(session, true);
    await screenshot(session, "request-log-empty-dark.png");
    await setTheme(session, false);
  });
});
