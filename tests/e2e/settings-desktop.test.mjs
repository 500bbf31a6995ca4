// The header menus and the settings dialog in the desktop window (WebKitWebDriver
// driving $KOBU_BIN under Xvfb with the stand-in): the custom proxy test through
// tinyproxy, through a closed port and through a proxy that answers 502, with the system
// proxy set through GSettings' keyfile backend; the proxy password kept by the Secret
// Service; the log time zone across a reload; the MCP test against the stand-in's
// JSON-RPC endpoint, answering tools/list and 401. Screenshots in light and dark land in
// tests/e2e/artifacts.
//
// The front end is built in mode "test": its proxy test page is on 0.0.0.0, which reaches
// the stand-in but is no local host to the engine, so the test goes through the proxy.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { run, screenshot, setTheme } from "./lib/desktop_app.mjs";
import { freePort } from "./lib/free_port.mjs";
import { startTinyproxy } from "./lib/tinyproxy.mjs";
import { sleep, until, untilElement } from "./lib/webdriver.mjs";

const MOBILE = "09120000041";
const HOST = { mobile: "09120000042", name: "Hana", token: "tok-hana" };
const here = import.meta.dirname;
const work = mkdtempSync(path.join(tmpdir(), "kobu-settings-"));
const children = [];

// The engine's test proxy: counts what it forwards, or answers every request with one status.
async function testProxy(...args) {
  const child = spawn("node", [path.join(here, "../servers/test_proxy.mjs"), ...args], { stdio: ["ignore", "pipe", "inherit"] });
  children.push(child);
  const [line] = await once(createInterface({ input: child.stdout }), "line");
  return JSON.parse(line).port;
}
const forwarded = async (port) => Number(await (await fetch(`http://127.0.0.1:${port}/__count`)).text());

// The system proxy as GSettings' keyfile backend reads it, in a configuration folder of
// this suite's own, so no other suite of the run inherits it.
function systemProxyConfig(port) {
  const config = path.join(work, "config");
  const dir = path.join(config, "glib-2.0", "settings");
  mkdirSync(dir, { recursive: true });
  writeFileSync(
    path.join(dir, "keyfile"),
    `[system/proxy]\nmode='manual'\n\n[system/proxy/http]\nhost='127.0.0.1'\nport=${port}\n\n[system/proxy/https]\nhost='127.0.0.1'\nport=${port}\n`,
  );
  return config;
}

let stack, session, standin, tiny, gateway, systemProxy, closedPort;

const js = (script, args = []) => session.execute(script, args);
const element = (xpath) => untilElement(session, "xpath", xpath);
// Popovers and dialogs grow into place: click an element once it stands still.
const RECT = "const r = arguments[0].getBoundingClientRect(); return [r.x, r.y, r.width, r.height].join(' ');";
async function click(xpath) {
  const id = await element(xpath);
  const ref = { "element-6066-11e4-a52e-4f735466cecf": id };
  let last = null;
  await until(`${xpath} standing still`, async () => {
    const now = await js(RECT, [ref]);
    const still = now === last;
    last = now;
    return still;
  });
  return session.cmd("POST", `/element/${id}/click`, {});
}
const byLabel = (label) => `//*[@aria-label=${JSON.stringify(label)}]`;
const button = (name) => `//button[normalize-space()=${JSON.stringify(name)}]`;
const tab = (name) => `//*[@role='tab'][normalize-space()=${JSON.stringify(name)}]`;
// A switch is a label named by its aria-label around a hidden input; the label takes the click.
const switchNamed = (label) => `//label[@aria-label=${JSON.stringify(label)}]`;
const isOn = (label) => js("return document.querySelector(`label[aria-label='${arguments[0]}'] input`).checked", [label]);
const fieldValue = (label) => js("return document.querySelector(`[aria-label='${arguments[0]}']`).value", [label]);
async function fill(label, value) {
  // Ctrl+A and Delete as key presses: a WebDriver clear leaves a controlled field's state behind.
  const id = await element(byLabel(label));
  await session.cmd("POST", `/element/${id}/value`, { text: "\uE009a\uE000" });
  await session.cmd("POST", `/element/${id}/value`, { text: "\uE017" });
  if (value) await session.cmd("POST", `/element/${id}/value`, { text: value });
  assert.equal(await fieldValue(label), value, `the field ${label}`);
}
const dialogStatus = () => js("return document.querySelector('[role=dialog] p[role=status]')?.textContent ?? ''");
const storedSettings = () => js("return JSON.parse(localStorage.getItem('kobu-app-settings') || '{}').state || {}");
const credential = async (name) => (await run(session, `window.__KOBU_IPC__.invoke('credentials.get', { name: ${JSON.stringify(name)} })`)).value;
const settingsShown = () => js("return !!document.querySelector('[aria-label=\"Settings sections\"]')");
const headerShown = () => js("return !!document.querySelector('[aria-label=\"Workspace: Desk Team\"]')");

async function openSettings(tabName) {
  await click(byLabel("Account"));
  await click(button("Settings"));
  await until("the settings dialog", settingsShown).catch(async (failure) => {
    await screenshot(session, "settings-desktop-failure.png");
    throw new Error(`${failure.message}: ${await js("return document.body.innerText.slice(0, 400)")}`);
  });
  if (tabName) {
    await click(tab(tabName));
    await until(`the ${tabName} tab`, () => js("return document.querySelector('[role=tab][aria-selected=true]')?.textContent === arguments[0]", [tabName]));
  }
}
const pressEscape = () =>
  session.cmd("POST", "/actions", {
    actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value: "\uE00C" }, { type: "keyUp", value: "\uE00C" }] }],
  });
async function closeSettings() {
  await pressEscape();
  await until("the settings dialog closed", async () => !(await settingsShown()));
}
async function shoot(name) {
  for (const dark of [false, true]) {
    await setTheme(session, dark);
    await screenshot(session, `${name}-${dark ? "dark" : "light"}.png`);
  }
  await setTheme(session, false);
}

before(async () => {
  systemProxy = await testProxy();
  const proxy = await startTinyproxy(work);
  children.push(proxy.child);
  tiny = proxy.port;
  gateway = await testProxy("--status", "502");
  closedPort = await freePort();
  stack = await startDesktopWithStandin({
    seed: {
      users: [{ mobile: MOBILE, name: "Setter", email: "setter@example.com" }, HOST],
      workspaces: [
        { name: "Desk Team", owner: MOBILE },
        { name: "Hana's Lab", owner: HOST.mobile },
      ],
    },
    // Web storage of its own too, so the settings this suite stores stay with it.
    env: { ...process.env, XDG_CONFIG_HOME: systemProxyConfig(systemProxy), XDG_DATA_HOME: path.join(work, "data") },
  });
  ({ session, standin } = stack);
  // Sign in with the code the stand-in logs.
  await session.cmd("POST", `/element/${await element("//input[@placeholder='Phone number']")}/value`, { text: MOBILE });
  await click("//button[@type='submit']");
  const line = await until("the logged code", () => stack.log.findLast((l) => l.startsWith(`sign-in code for ${MOBILE}: `)));
  await session.cmd("POST", `/element/${await element("//input[@autocomplete='one-time-code']")}/value`, { text: line.split(": ")[1] });
  await click("//button[@type='submit']");
  await until("the header with the workspace", headerShown, 30_000);
});

after(async () => {
  await stack?.stop();
  // The keyring is shared by the suites of a run.
  try {
    execFileSync("secret-tool", ["clear", "entry", "customProxyPassword"], { stdio: "ignore" });
  } catch {
    // no keyring, or nothing stored
  }
  for (const child of children) child.kill();
  rmSync(work, { recursive: true, force: true });
});

describe("header and settings in the desktop window", () => {
  it("shows the switcher, the invitations and the account menu in light and dark", async () => {
    // Another member invites this one, so the bell has something to show.
    const lab = (await (await fetch(`${standin.apiBaseUrl}/workspaces`, { headers: { Authorization: `Bearer ${HOST.token}` } })).json()).data.workspaces[0];
    const invited = await fetch(`${standin.apiBaseUrl}/workspace/${lab.id}/invitations`, {
      method: "POST",
      headers: { Authorization: `Bearer ${HOST.token}`, "Content-Type": "application/json" },
      body: JSON.stringify({ mobile: MOBILE }),
    });
    assert.equal(invited.status, 200);

    await click(byLabel("Workspace: Desk Team"));
    await element(`${byLabel("Workspaces")}//button[@aria-current='true'][contains(., 'Desk Team')]`);
    await shoot("header-switcher");
    await pressEscape();

    await click(byLabel("Invitations"));
    await click(byLabel("Refresh notifications"));
    await element(`${byLabel("Received invitations")}//li[contains(., "Invitation to join Hana's Lab")]`);
    await element(byLabel("1 pending"));
    await shoot("header-invitations");
    await pressEscape();

    await click(byLabel("Invite to workspace"));
    await element("//*[@role='dialog'][contains(., 'Workspace · Desk Team')][contains(., 'No invitations yet')]");
    await shoot("header-invite");
    await click("//*[@role='dialog']//footer//button[normalize-space()='Close']");
    await until("the invite dialog closed", () => js("return !document.querySelector('[role=dialog]')"));

    await click(byLabel("Account"));
    await until("the profile", () => js("return document.body.innerText.includes('setter@example.com')"));
    // Name, then the mobile on its own line, then the e-mail, below the caption.
    const profile = await js("return [...[...document.querySelectorAll('p')].find((p) => p.textContent === 'Account').nextElementSibling.children].map((e) => e.textContent)");
    assert.deepEqual(profile, ["Setter", MOBILE, "setter@example.com"]);
    await shoot("header-account");
    await pressEscape();
    await until("the account menu closed", () => js("return !document.body.innerText.includes('setter@example.com')"));
  });

  it("confirms a proxy only when the test page answers through it", async () => {
    const tinyUrl = `http://127.0.0.1:${tiny}`;
    const cases = [
      [tinyUrl, /^Connected\. 0\.0\.0\.0 responded with HTTP 200\.$/],
      [`http://127.0.0.1:${closedPort}`, /^Could not reach 0\.0\.0\.0 through this proxy\. \S/],
      // A proxy that cannot reach the page answers for it: no connection, nothing stored.
      [`http://127.0.0.1:${gateway}`, /^The proxy could not reach 0\.0\.0\.0 \(HTTP 502\b/],
      ["ftp://127.0.0.1:21", /proxy scheme/i],
    ];
    await openSettings("Network");
    assert.equal(await dialogStatus(), "No custom proxy confirmed yet.");
    const gatewayBefore = await forwarded(gateway);
    for (const [url, expected] of cases) {
      await fill("Custom proxy URL for requests", url);
      await click(button("Confirm"));
      const shown = await until(
        `the verdict for ${url}`,
        async () => {
          const status = await dialogStatus();
          return status && !status.startsWith("Active:") && status;
        },
        30_000,
      );
      assert.match(shown, expected, url);
      assert.equal((await storedSettings()).customProxyUrl, tinyUrl, `stored after ${url}`);
    }
    assert.equal(await forwarded(gateway), gatewayBefore + 1, "the 502 came from the proxy under test");
    await shoot("settings-network");
    await closeSettings();
    await openSettings("Network");
    assert.equal(await dialogStatus(), `Active: ${tinyUrl}`);
    assert.equal(await fieldValue("Custom proxy URL for requests"), tinyUrl);
    await closeSettings();
  });

  it("tests through the custom proxy only while the system proxy is on", async () => {
    // The keyfile's proxy is live: a send that asks for the system proxy goes through it.
    const proxyTestUrl = `http://0.0.0.0:${new URL(standin.origin).port}/proxy-test`;
    const viaSystem = await forwarded(systemProxy);
    const sent = await run(
      session,
      `window.__KOBU_IPC__.invoke('send_http_request', { requestId: crypto.randomUUID(), method: 'GET', url: ${JSON.stringify(proxyTestUrl)}, headers: {}, body: null, multipartParts: null, useSystemProxy: true, customProxyUrl: null, customProxyUsername: null, customProxyPassword: null, logRequest: false })`,
    );
    assert.equal(sent.value?.status, 200, JSON.stringify(sent));
    assert.equal(await forwarded(systemProxy), viaSystem + 1, "the system proxy from the keyfile was used");

    await openSettings("Network");
    await click(switchNamed("Use system proxy for requests"));
    await click(switchNamed("Use system proxy for app"));
    await until("both switches stored", async () => {
      const s = await storedSettings();
      return s.useSystemProxyForRequests === true && s.useSystemProxyForApp === true;
    });
    assert.equal(await isOn("Use system proxy for requests"), true);
    const before = await forwarded(systemProxy);
    await fill("Custom proxy URL for requests", `  http://127.0.0.1:${tiny} `);
    await fill("Custom proxy username", "  desk ");
    await fill("Custom proxy password", " pa ss");
    await click(button("Confirm"));
    const verdict = await until("the verdict", async () => ((await dialogStatus()).startsWith("Connected") ? dialogStatus() : null), 30_000);
    assert.match(verdict, /^Connected\. 0\.0\.0\.0 responded with HTTP 200\.$/);
    assert.equal(await forwarded(systemProxy), before, "the test never went through the system proxy");
    const stored = await storedSettings();
    assert.equal(stored.customProxyUrl, `http://127.0.0.1:${tiny}`);
    assert.equal(stored.customProxyUsername, "desk");
    assert.equal("customProxyPassword" in stored, false);
    assert.equal((await js("return JSON.stringify({ ...localStorage })")).includes("pa ss"), false, "no password in web storage");
    assert.equal(await credential("customProxyPassword"), " pa ss");

    // A blank address clears the proxy, its user name and its password, without a test.
    await fill("Custom proxy URL for requests", "");
    await click(button("Confirm"));
    await until("the proxy cleared", async () => (await dialogStatus()) === "Custom proxy cleared.");
    const cleared = await storedSettings();
    assert.deepEqual([cleared.customProxyUrl, cleared.customProxyUsername], ["", ""]);
    await until("the password gone from the keyring", async () => (await credential("customProxyPassword")) === null);
    await click(switchNamed("Use system proxy for requests"));
    await click(switchNamed("Use system proxy for app"));
    await until("both switches off", async () => {
      const s = await storedSettings();
      return s.useSystemProxyForRequests === false && s.useSystemProxyForApp === false;
    });
    await closeSettings();
  });

  it("keeps the log time zone across a reload", async () => {
    await openSettings("Request logs");
    assert.equal(await fieldValue("Log timezone"), "UTC");
    await click(`${byLabel("Log timezone")}/option[@value='Asia/Tokyo']`);
    await until("the zone stored", async () => (await storedSettings()).logTimezone === "Asia/Tokyo");
    await session.navigate(`${await js("return location.origin")}/index.html`);
    await until("the header again", headerShown, 30_000);
    await openSettings("Request logs");
    assert.equal(await fieldValue("Log timezone"), "Asia/Tokyo");
    await closeSettings();
  });

  it("tests the MCP endpoint with tools/list and reads a 401", async () => {
    await openSettings("MCP Server");
    await click(switchNamed("Enable Kobu MCP Server"));
    await click(button("Test MCP"));
    assert.equal(await until("the MCP verdict", dialogStatus, 30_000), "Connected • 3 MCP tools ready");
    const token = JSON.parse(await credential("memberSession")).member_token;
    const preview = await js("return document.querySelector('[aria-label=\"MCP config preview\"]').textContent");
    assert.ok(token && !preview.includes(token), "the preview never shows the token");
    assert.ok(preview.includes(`Bearer ${"\u2022".repeat(28)}`), preview);
    await shoot("settings-mcp");

    await fetch(`${standin.origin}/__test/fail-next`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ status: 401, path: "/api/mcp", message: "Unauthorized" }),
    });
    await click(button("Test MCP"));
    assert.equal(await until("the refusal", async () => ((await dialogStatus()).includes("401") ? dialogStatus() : null), 30_000), "Server returned HTTP 401");

    // The theme cards set the preference; the dark card switches the whole palette.
    await click(tab("Appearance"));
    const using = () => js("return [...document.querySelectorAll('[role=dialog] p')].find((p) => p.textContent.startsWith('Currently using'))?.textContent ?? ''");
    for (const [card, line, dark] of [
      ["Kobu Dark", "Currently using Dark.", true],
      ["Kobu Light", "Currently using Light.", false],
    ]) {
      await click(`//button[@aria-pressed][contains(., ${JSON.stringify(card)})]`);
      await until(`the ${card} card in force`, async () => (await using()) === line);
      assert.equal(await js("return document.documentElement.classList.contains('dark')"), dark, card);
      // The palette fades over; software rendering takes a while to reach the screen.
      await sleep(1500);
      await screenshot(session, `settings-appearance-${dark ? "dark" : "light"}.png`);
    }
    await click(`//button[@aria-pressed][contains(., "Follow device light or dark mode")]`);
    await until("the system card in force", async () => /^Currently using System \((light|dark)\)\.$/.test(await using()));
    await click(tab("Help"));
    await element(button("Start onboarding"));
    await shoot("settings-help");
    await closeSettings();
  });
});
