// Signing in inside the desktop window (WebKitWebDriver driving $KOBU_BIN under Xvfb,
// with a Secret Service in the test's private bus): the code step, the session kept by
// the platform credential store across a reload, and calls that carry the bearer.
//
// The executable's front end is built in mode "test" (service on 127.0.0.1:18787).

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { until } from "./lib/webdriver.mjs";

const MOBILE = "09120000011";

let stack;
let standin;
let session;
let log;

before(async () => {
  stack = await startDesktopWithStandin({ seed: { users: [{ mobile: MOBILE, name: "Desk" }] } });
  ({ standin, session, log } = stack);
});

after(async () => {
  await stack?.stop();
});

function element(css) {
  return until(`the element ${css}`, async () => {
    try {
      return await session.findElement(css);
    } catch {
      return null;
    }
  });
}

const page = () => session.execute("return { path: location.pathname, text: document.body ? document.body.innerText : '' };");
const calls = async () => (await fetch(`${standin.origin}/__test/calls`)).json();

describe("sign-in in the desktop window", () => {
  it("signs in with the logged code and keeps the session across a reload", async () => {
    await until("the sign-in screen", async () => (await page()).text.includes("Sign in to your account"));
    const phone = await element('input[placeholder="Phone number"]');
    await session.cmd("POST", `/element/${phone}/value`, { text: MOBILE });
    await session.cmd("POST", `/element/${await element('button[type="submit"]')}/click`, {});

    const line = await until("the logged code", () => log.findLast((l) => l.startsWith(`sign-in code for ${MOBILE}: `)));
    await until("the code step", async () => (await page()).text.includes("Enter the 6-digit code sent to"));
    const code = await element('input[autocomplete="one-time-code"]');
    await session.cmd("POST", `/element/${code}/value`, { text: line.split(": ")[1] });
    await session.cmd("POST", `/element/${await element('button[type="submit"]')}/click`, {});
    await until("the workspace route", async () => (await page()).path === "/");

    const signInCalls = (await calls()).filter((c) => c.path === "/login");
    assert.equal(signInCalls.length, 2);
    assert.ok(signInCalls.every((c) => c.kobu === "Desktop-Client"), "sign-in went through the back end");

    const before = (await calls()).length;
    const origin = await session.execute("return location.origin;");
    await session.navigate(`${origin}/index.html`);
    await until("the reloaded screen's calls", async () => (await calls()).length > before);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal((await page()).path, "/", "the stored session kept the member on the workspace route");
    const reloaded = (await calls()).slice(before);
    assert.ok(reloaded.length > 0 && reloaded.every((c) => c.bearer && c.kobu === "Desktop-Client"));
  });
});
