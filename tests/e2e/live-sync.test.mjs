// Live sync in Chromium: two members of one workspace in two browser contexts. Changes
// one makes reach the other's sidebar and open tab within a second, a dirty tab keeps
// its text; a refused channel shows nothing and a 401 ends the session; the connection
// recovers from dropped sockets, unanswered pings and close codes, and the tree is
// fetched again once after a recovery.

import { after, afterEach, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { startBrowserStack, sessionInitScript } from "./lib/browser_harness.mjs";

let stack;

before(async () => {
  stack = await startBrowserStack();
});
after(async () => {
  await stack?.stop();
});
beforeEach(async () => {
  await stack.control("POST", "/reset");
  await stack.control("POST", "/live/reset");
});
// A test that fails half-way must not leave its pages connected for the next one to count.
const contexts = new Set();
afterEach(async () => {
  for (const context of contexts) await context.close().catch(() => {});
  contexts.clear();
});

async function call(token, method, path, body) {
  const r = await fetch(`${stack.standin.apiBaseUrl}${path}`, {
    method,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await r.json();
  return answer.data ?? answer;
}

// Team: Shop { Users { List, Edit }, Archive { } }, both members.
async function seedTeam() {
  const seeded = await stack.control("POST", "/seed", {
    users: [
      { mobile: "09120000001", name: "Ana", token: "tok-ana" },
      { mobile: "09120000002", name: "Ben", token: "tok-ben" },
    ],
    workspaces: [{ name: "Team", owner: "09120000001", members: ["09120000001", "09120000002"] }],
  });
  const workspaceId = seeded.data.workspaces[0].id;
  const ana = (method, path, body) => call("tok-ana", method, path, body);
  const shop = await ana("POST", `/workspace/${workspaceId}/projects`, { name: "Shop" });
  const users = await ana("POST", `/project/${shop.id}/folders`, { name: "Users" });
  const archive = await ana("POST", `/project/${shop.id}/folders`, { name: "Archive" });
  const list = await ana("POST", `/folder/${users.id}/requests`, { name: "List", method: "GET", url: "http://127.0.0.1:9/users" });
  const edit = await ana("POST", `/folder/${users.id}/requests`, { name: "Edit", method: "PUT", url: "http://127.0.0.1:9/users/1" });
  return { workspaceId, ana, users, archive, list, edit };
}

// Keeps every WebSocket the page opens in window.__sockets, for tests that break one
// behind the protocol client's back.
function recordSockets() {
  const Native = window.WebSocket;
  window.__sockets = [];
  window.WebSocket = class extends Native {
    constructor(...args) {
      super(...args);
      window.__sockets.push(this);
    }
  };
}

async function memberPage(token, colorScheme = "light", { withSockets = false } = {}) {
  const context = await stack.browser.newContext({ viewport: { width: 1400, height: 900 }, colorScheme });
  contexts.add(context);
  await context.addInitScript(sessionInitScript(token));
  if (withSockets) await context.addInitScript(recordSockets);
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  await page.goto(`${stack.appUrl}/`);
  return { page, context, problems };
}

const row = (page, name) => page.getByRole("treeitem", { name, exact: true });
const tab = (page, name) => page.getByRole("tab", { name: new RegExp(`\\b${name}\\b`) });
const urlField = (page) => page.getByRole("textbox", { name: "URL" });
const urlText = (page) => urlField(page).evaluate((el) => el.value ?? el.textContent);
const chip = (page, name) => page.locator(`[data-tour="realtime-status-btn"][aria-label="${name}"]`);
const banner = (page) => page.getByRole("alert").filter({ hasText: "Changes from other devices may not appear" });
const SECOND = { timeout: 1_000 };

/** Waits until the stand-in has the given number of sockets, none of `old`, subscribed to the channel. */
async function subscribed(workspaceId, count = 1, timeout = 15_000, old = []) {
  const channel = `private-workspace.${workspaceId}`;
  const started = Date.now();
  for (;;) {
    const stats = await stack.control("GET", "/live/stats");
    if (stats.open.filter((s) => s.channels.includes(channel) && !old.includes(s.socketId)).length >= count) return stats;
    if (Date.now() - started > timeout) throw new Error(`not subscribed: ${JSON.stringify(stats)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const treeFetches = async (workspaceId) =>
  (await stack.control("GET", "/calls")).filter((c) => c.method === "GET" && c.path === `/workspaces/${workspaceId}`).length;

async function until(what, check, timeout = 15_000) {
  const started = Date.now();
  while (!(await check())) {
    if (Date.now() - started > timeout) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function openShop(page) {
  await row(page, "Shop").waitFor();
  await row(page, "Shop").click();
  await row(page, "Users").click();
  await row(page, "List").waitFor();
}

describe("live sync between two members", () => {
  it("shows what one member creates, renames, moves and deletes in the other's sidebar and tabs within a second", async () => {
    const team = await seedTeam();
    const ana = await memberPage("tok-ana");
    const ben = await memberPage("tok-ben");
    await openShop(ana.page);
    await openShop(ben.page);
    await subscribed(team.workspaceId, 2);

    // Ben opens List clean and Edit with typed, unsaved text.
    await row(ben.page, "List").click();
    await tab(ben.page, "List").waitFor();
    await row(ben.page, "Edit").click();
    await tab(ben.page, "Edit").waitFor();
    await urlField(ben.page).click();
    await ben.page.keyboard.press("End");
    await ben.page.keyboard.type("?draft=1");

    const created = await team.ana("POST", `/folder/${team.users.id}/requests`, { name: "Create", method: "POST", url: "http://127.0.0.1:9/users" });
    await row(ben.page, "Create").waitFor(SECOND);
    await row(ana.page, "Create").waitFor(SECOND);
    assert.equal(await row(ana.page, "Create").count(), 1, "the author's own change comes back once");

    await team.ana("PATCH", `/folder/${team.users.id}/requests/${team.list.id}`, { name: "Listing", url: "http://127.0.0.1:9/v2/users" });
    await row(ben.page, "Listing").waitFor(SECOND);
    await tab(ben.page, "Listing").waitFor(SECOND);
    await team.ana("PATCH", `/folder/${team.users.id}/requests/${team.edit.id}`, { name: "Update", url: "http://127.0.0.1:9/v2/users/1" });
    await row(ben.page, "Update").waitFor(SECOND);
    await tab(ben.page, "Update").click();
    assert.equal(await urlText(ben.page), "http://127.0.0.1:9/users/1?draft=1", "the dirty tab keeps its text");
    await tab(ben.page, "Listing").click();
    await ben.page.waitForFunction(() => document.querySelector('[aria-label="URL"]')?.textContent?.includes("/v2/users") ||
      document.querySelector('[aria-label="URL"]')?.value?.includes("/v2/users"), null, SECOND);

    await team.ana("PATCH", `/folder/${team.users.id}/requests/${created.id}`, { folder_id: team.archive.id });
    await row(ben.page, "Archive").click();
    await row(ben.page, "Create").waitFor(SECOND);
    const inArchive = ben.page.getByRole("treeitem", { name: "Archive", exact: true }).locator("..").getByRole("treeitem", { name: "Create", exact: true });
    await inArchive.waitFor(SECOND);

    await team.ana("DELETE", `/folder/${team.archive.id}/requests/${created.id}`);
    await row(ben.page, "Create").waitFor({ state: "detached", ...SECOND });
    await row(ana.page, "Create").waitFor({ state: "detached", ...SECOND });
    assert.deepEqual([...ana.problems, ...ben.problems], []);
    await ana.context.close();
    await ben.context.close();
  });
});

describe("channel authorisation", () => {
  const authCalls = async () => (await stack.control("GET", "/calls")).filter((c) => c.path === "/broadcasting/auth").length;

  it("shows nothing when the service refuses the channel with 403 or the call fails, and ends the session on a 401", async () => {
    const team = await seedTeam();
    for (const answer of [{ status: 403 }, "fail"]) {
      await stack.control("POST", "/live/configure", { authAnswer: answer });
      const calls = await authCalls();
      const ben = await memberPage("tok-ben");
      await openShop(ben.page);
      await until("the channel authorisation asked", async () => (await authCalls()) > calls);
      // The connection itself is fine; only the channel is not joined.
      await chip(ben.page, "Live sync active").waitFor({ timeout: 10_000 });
      const stats = await stack.control("GET", "/live/stats");
      assert.ok(stats.open.every((s) => s.channels.length === 0), JSON.stringify(stats));
      assert.equal(await ben.page.getByText("Your session has ended").count(), 0);
      assert.equal(await banner(ben.page).count(), 0);
      await ben.context.close();
    }

    await stack.control("POST", "/live/configure", { authAnswer: { status: 401 } });
    const ben = await memberPage("tok-ben");
    await ben.page.getByText("Your session has ended").waitFor({ timeout: 15_000 });
    assert.equal(await ben.page.locator('[data-tour="realtime-status-btn"]').count(), 0, "no status chip once the session ended");
    await ben.context.close();
  });
});

describe("reconnection", () => {
  for (const colorScheme of ["light", "dark"]) {
    it(`shows the break when every socket drops, is live again and fetches the tree once (${colorScheme})`, async () => {
      const team = await seedTeam();
      // A slow first handshake keeps the chip at Syncing long enough to see it.
      await stack.control("POST", "/live/configure", { handshakeDelayMs: 3_000 });
      const ben = await memberPage("tok-ben", colorScheme);
      await chip(ben.page, "Connecting to realtime…").waitFor({ timeout: 5_000 });
      await ben.page.locator("header").first().screenshot({ path: `tests/e2e/artifacts/live-sync-chip-syncing-${colorScheme}.png` });
      await stack.control("POST", "/live/configure", { handshakeDelayMs: 0 });
      await openShop(ben.page);
      const first = await subscribed(team.workspaceId);
      await chip(ben.page, "Live sync active").waitFor({ timeout: 10_000 });
      await ben.page.locator("header").first().screenshot({ path: `tests/e2e/artifacts/live-sync-chip-live-${colorScheme}.png` });
      const before = await treeFetches(team.workspaceId);
      const { handshakes } = await stack.control("GET", "/live/stats");
      // The peer refuses new connections until told otherwise, so the break stays on
      // screen; the supervisor keeps retrying on its back-off meanwhile.
      await stack.control("POST", "/live/configure", { handshakeError: { code: 4001, message: "Application disabled" } });
      await stack.control("POST", "/live/drop");
      await banner(ben.page).waitFor({ timeout: 10_000 });
      assert.match(await banner(ben.page).innerText(), /Live sync disconnected\./);
      await ben.page.getByRole("button", { name: "Reconnect live sync" }).waitFor({ timeout: 5_000 });
      await ben.page.screenshot({ path: `tests/e2e/artifacts/live-sync-lost-${colorScheme}.png` });
      await stack.control("POST", "/live/configure", { handshakeError: null });
      // The next try of the back-off may be up to 10 s away.
      await banner(ben.page).waitFor({ state: "detached", timeout: 30_000 });
      await subscribed(team.workspaceId, 1, 15_000, first.open.map((s) => s.socketId));
      assert.ok((await stack.control("GET", "/live/stats")).handshakes > handshakes);
      await until("the tree fetched again", async () => (await treeFetches(team.workspaceId)) > before);
      await ben.page.waitForTimeout(1_000);
      assert.equal(await treeFetches(team.workspaceId), before + 1, "the tree is fetched again once");
      // Events flow again on the new socket.
      await team.ana("POST", `/folder/${team.users.id}/requests`, { name: "After", method: "GET", url: "" });
      await row(ben.page, "After").waitFor(SECOND);
      await ben.context.close();
    });
  }

  it("drops and renews a socket whose pings go unanswered", async () => {
    const team = await seedTeam();
    await stack.control("POST", "/live/configure", { activityTimeout: 1 });
    const ben = await memberPage("tok-ben");
    await openShop(ben.page);
    const first = await subscribed(team.workspaceId);
    const socketId = first.open[0].socketId;
    await stack.control("POST", "/live/configure", { answerPings: false });
    const started = Date.now();
    for (;;) {
      const stats = await stack.control("GET", "/live/stats");
      if (stats.open.some((s) => s.socketId !== socketId && s.channels.length > 0)) break;
      // The pong wait (10 s) and the reconnect take longer on a loaded machine.
      if (Date.now() - started > 45_000) throw new Error("no new socket");
      if (stats.pingsReceived > 0) await stack.control("POST", "/live/configure", { answerPings: true, activityTimeout: 120 });
      await new Promise((r) => setTimeout(r, 200));
    }
    await team.ana("POST", `/folder/${team.users.id}/requests`, { name: "After pings", method: "GET", url: "" });
    await row(ben.page, "After pings").waitFor(SECOND);
    await ben.context.close();
  });

  it("renews a socket that closed without the protocol client noticing, through the watchdog", async () => {
    const team = await seedTeam();
    const ben = await memberPage("tok-ben", "light", { withSockets: true });
    await openShop(ben.page);
    const first = await subscribed(team.workspaceId);
    await chip(ben.page, "Live sync active").waitFor({ timeout: 10_000 });
    const before = await treeFetches(team.workspaceId);
    // Silence the open socket's handlers, then close it: the client still believes it is
    // connected and, with pings two minutes apart, would not find out for a long while.
    const closed = await ben.page.evaluate(() => {
      const socket = window.__sockets.findLast((s) => s.readyState === WebSocket.OPEN);
      if (!socket) return false;
      socket.onclose = socket.onerror = socket.onmessage = null;
      socket.close();
      return true;
    });
    assert.ok(closed, "an open socket to close");
    // The watchdog looks every 10 s.
    await subscribed(team.workspaceId, 1, 25_000, first.open.map((s) => s.socketId));
    await until("the tree fetched again", async () => (await treeFetches(team.workspaceId)) > before);
    await team.ana("POST", `/folder/${team.users.id}/requests`, { name: "After the watchdog", method: "GET", url: "" });
    await row(ben.page, "After the watchdog").waitFor(SECOND);
  });

  it("reconnects at once after a 4200 close, and not at once after a 4001 close", async () => {
    const team = await seedTeam();
    const ben = await memberPage("tok-ben");
    await openShop(ben.page);
    await subscribed(team.workspaceId);
    let stats = await stack.control("GET", "/live/stats");
    await stack.control("POST", "/live/close", { code: 4200, reason: "Generic reconnect immediately" });
    // At once: the new socket opens well before the supervisor's first back-off (2 s).
    await until("a new connection", async () => (await stack.control("GET", "/live/stats")).connections > stats.connections, 1_500);
    await subscribed(team.workspaceId, 1, 15_000, stats.open.map((s) => s.socketId));
    assert.equal((await stack.control("GET", "/live/stats")).connections, stats.connections + 1, "one new connection");

    stats = await stack.control("GET", "/live/stats");
    const closedAt = Date.now();
    await stack.control("POST", "/live/close", { code: 4001, reason: "Application disabled" });
    // The protocol client gives up on a 4000-4099 close; only the back-off, 2 s after the
    // break, tries again. Looked at before that can happen, however slow the page is.
    await new Promise((r) => setTimeout(r, Math.max(0, closedAt + 1_200 - Date.now())));
    assert.equal((await stack.control("GET", "/live/stats")).connections, stats.connections, "no new connection at once");
    await banner(ben.page).waitFor({ timeout: 10_000 });
    await subscribed(team.workspaceId, 1, 15_000, stats.open.map((s) => s.socketId));
    await banner(ben.page).waitFor({ state: "detached", timeout: 10_000 });
    await ben.context.close();
  });
});
