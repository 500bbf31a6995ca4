// Live sync inside the desktop window (WebKitWebDriver driving $KOBU_BIN under Xvfb):
// the channel authorisation goes through the back end's send command like every service
// call, a change another member makes appears in the tree, and a dropped socket shows the
// warning banner and, while it stays broken, the lost dialog, then recovers, in light
// and dark.
//
// The executable's front end is built in mode "test" (service on the stand-in's port).

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { screenshot, setTheme } from "./lib/desktop_app.mjs";
import { sleep, until } from "./lib/webdriver.mjs";

const MOBILE = "09120000031";
const OTHER = "09120000032";

let stack;
let session;

before(async () => {
  stack = await startDesktopWithStandin({
    seed: {
      users: [
        { mobile: MOBILE, name: "Desk", token: "tok-desk" },
        { mobile: OTHER, name: "Ben", token: "tok-ben" },
      ],
      workspaces: [{ name: "Team", owner: MOBILE, members: [MOBILE, OTHER] }],
    },
  });
  ({ session } = stack);
});

after(async () => {
  await stack?.stop();
});

async function call(token, method, path, body) {
  const r = await fetch(`${stack.standin.apiBaseUrl}${path}`, {
    method,
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return (await r.json()).data;
}

async function control(method, path, body) {
  const r = await fetch(`${stack.standin.origin}/__test${path}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return r.json();
}

async function element(using, value) {
  return until(`the element ${value}`, async () => {
    try {
      const found = await session.cmd("POST", "/element", { using, value });
      return Object.values(found)[0];
    } catch {
      return null;
    }
  });
}
const css = (selector) => element("css selector", selector);
const row = (name) => element("xpath", `//*[@role='treeitem' and @aria-label='${name}']`);
const click = async (id) => session.cmd("POST", `/element/${id}/click`, {});
const page = () => session.execute("return { path: location.pathname, text: document.body ? document.body.innerText : '' };");
const bannerText = () =>
  session.execute("const a = [...document.querySelectorAll('[role=alert]')].find((e) => e.innerText.includes('Changes from other devices')); return a ? a.innerText : null;");

// Software rendering paints the dialog's fade and blur, and new GPU-layered buttons, a
// while after they are in the page: wait until two captures in a row are the same.
async function settledScreenshot(name) {
  let previous = null;
  await until(`a settled picture for ${name}`, async () => {
    await sleep(700);
    const png = await session.cmd("GET", "/screenshot");
    const same = png === previous;
    previous = png;
    return same;
  }, 30_000);
  await screenshot(session, name);
}

const dialogText = () =>
  session.execute("const d = [...document.querySelectorAll('[role=dialog]')].find((e) => e.innerText.includes('Realtime connection lost')); return d ? d.innerText : null;");

async function signIn() {
  await until("the sign-in screen", async () => (await page()).text.includes("Sign in to your account"));
  await session.cmd("POST", `/element/${await css('input[placeholder="Phone number"]')}/value`, { text: MOBILE });
  await click(await css('button[type="submit"]'));
  const line = await until("the logged code", () => stack.log.findLast((l) => l.startsWith(`sign-in code for ${MOBILE}: `)));
  await until("the code step", async () => (await page()).text.includes("Enter the 6-digit code sent to"));
  await session.cmd("POST", `/element/${await css('input[autocomplete="one-time-code"]')}/value`, { text: line.split(": ")[1] });
  await click(await css('button[type="submit"]'));
  await until("the workspace route", async () => (await page()).path === "/").catch(async (failure) => {
    await screenshot(session, "live-sync-desktop-signin.png");
    const calls = (await control("GET", "/calls")).map((c) => `${c.method} ${c.path} ${c.kobu}`);
    throw new Error(`${failure.message}: ${JSON.stringify(await page())} ${JSON.stringify(calls)} ${stack.log.slice(-8).join(" / ")}`);
  });
}

// After a refused reconnect the supervisor's next try may be up to 10 s away.
async function subscribedSocket(channel, old = []) {
  return until(`a socket on ${channel}`, async () => {
    const stats = await control("GET", "/live/stats");
    return stats.open.find((s) => s.channels.includes(channel) && !old.includes(s.socketId)) ?? null;
  }, 30_000);
}

describe("live sync in the desktop window", () => {
  it("authorises its channel through the back end, shows another member's change, and recovers from a drop", async () => {
    const workspaceId = (await call("tok-desk", "GET", "/workspaces")).workspaces[0].id;
    const shop = await call("tok-desk", "POST", `/workspace/${workspaceId}/projects`, { name: "Shop" });
    const users = await call("tok-desk", "POST", `/project/${shop.id}/folders`, { name: "Users" });
    await call("tok-desk", "POST", `/folder/${users.id}/requests`, { name: "List", method: "GET", url: "http://127.0.0.1:9/users" });

    await signIn();
    await click(await row("Shop"));
    await click(await row("Users"));
    await row("List");
    const channel = `private-workspace.${workspaceId}`;
    const first = await subscribedSocket(channel);
    const auth = (await control("GET", "/calls")).filter((c) => c.path === "/broadcasting/auth");
    assert.ok(auth.length > 0 && auth.every((c) => c.bearer && c.kobu === "Desktop-Client"), JSON.stringify(auth));

    await call("tok-ben", "POST", `/folder/${users.id}/requests`, { name: "Made by Ben", method: "POST", url: "" });
    await row("Made by Ben");

    for (const dark of [false, true]) {
      await setTheme(session, dark);
      const before = (await control("GET", "/live/stats")).open.map((s) => s.socketId);
      // The peer refuses new connections until told otherwise, so the break lasts long
      // enough to be seen; the supervisor keeps retrying on its back-off meanwhile.
      await control("POST", "/live/configure", { handshakeError: { code: 4001, message: "Application disabled" } });
      await control("POST", "/live/drop");
      const text = await until("the warning banner", bannerText);
      assert.match(text, /Live sync disconnected\./);
      const theme = dark ? "dark" : "light";
      // A break that lasts 1.5 s brings the lost dialog; "Continue offline" leaves the banner.
      await until("the lost dialog", dialogText);
      await settledScreenshot(`live-sync-desktop-dialog-${theme}.png`);
      assert.match(await dialogText(), /Workspace changes from other devices may not appear until the connection is restored\./);
      await click(await element("xpath", "//button[normalize-space()='Continue offline']"));
      await until("the dialog gone", async () => (await dialogText()) === null);
      await until("a screenshot with the banner", async () => {
        if ((await bannerText()) === null) return false;
        await settledScreenshot(`live-sync-desktop-${theme}.png`);
        return (await bannerText()) !== null;
      });
      await control("POST", "/live/configure", { handshakeError: null });
      await subscribedSocket(channel, [first.socketId, ...before]);
      await until("the banner gone", async () => (await bannerText()) === null, 20_000);
    }
    await call("tok-ben", "POST", `/folder/${users.id}/requests`, { name: "After the drop", method: "GET", url: "" });
    await row("After the drop");
  });
});
