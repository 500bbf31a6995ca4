// The unsaved-changes question of a project switch inside the desktop window
// (WebKitWebDriver driving $KOBU_BIN under Xvfb), in light and dark.
//
// The executable's front end is built in mode "test" (service on the stand-in's port).

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { clickButton, dialogText, screenshot, setTheme } from "./lib/desktop_app.mjs";
import { uncheckedMemberCalls } from "./lib/service_calls.mjs";
import { until, untilElement } from "./lib/webdriver.mjs";

const MOBILE = "09120000021";

let stack;
let session;
let call;

before(async () => {
  stack = await startDesktopWithStandin({
    seed: { users: [{ mobile: MOBILE, name: "Desk", token: "tok-desk" }], workspaces: [{ name: "Team", owner: MOBILE }] },
  });
  ({ session } = stack);
  call = uncheckedMemberCalls(stack.standin, "tok-desk");
});

after(async () => {
  await stack?.stop();
});

const element = (using, value) => untilElement(session, using, value);
const css = (selector) => element("css selector", selector);
const row = (name) => element("xpath", `//*[@role='treeitem' and @aria-label='${name}']`);
const click = async (id) => session.cmd("POST", `/element/${id}/click`, {});
const page = () => session.execute("return { path: location.pathname, text: document.body ? document.body.innerText : '' };");
const urlText = () => session.execute("const f = document.querySelector('[aria-label=\"URL\"]'); return f ? (f.value ?? f.textContent) : null;");

async function signIn() {
  await until("the sign-in screen", async () => (await page()).text.includes("Sign in to your account"));
  await session.cmd("POST", `/element/${await css('input[placeholder="Phone number"]')}/value`, { text: MOBILE });
  await click(await css('button[type="submit"]'));
  const line = await until("the logged code", () => stack.log.findLast((l) => l.startsWith(`sign-in code for ${MOBILE}: `)));
  await until("the code step", async () => (await page()).text.includes("Enter the 6-digit code sent to"));
  await session.cmd("POST", `/element/${await css('input[autocomplete="one-time-code"]')}/value`, { text: line.split(": ")[1] });
  await click(await css('button[type="submit"]'));
  await until("the workspace route", async () => (await page()).path === "/");
}

describe("open tabs in the desktop window", () => {
  it("asks before a project switch drops unsaved edits", async () => {
    const list = await call("GET", "/workspaces");
    const workspaceId = list.workspaces[0].id;
    const shop = await call("POST", `/workspace/${workspaceId}/projects`, { name: "Shop" });
    await call("POST", `/workspace/${workspaceId}/projects`, { name: "Admin" });
    const users = await call("POST", `/project/${shop.id}/folders`, { name: "Users" });
    await call("POST", `/folder/${users.id}/requests`, { name: "List", method: "GET", url: "http://127.0.0.1:9/users" });

    await signIn();
    await click(await row("Shop"));
    await click(await row("Users"));
    await click(await row("List"));
    const field = await css('[aria-label="URL"]');
    await click(field);
    await session.cmd("POST", `/element/${field}/value`, { text: "?page=2" });
    await until("the edit", async () => /page=2/.test(await urlText()));

    await click(await row("Admin"));
    await until("the question", async () => (await dialogText(session)).includes("Some open tabs have unsaved changes"));
    for (const dark of [false, true]) {
      await setTheme(session, dark);
      await screenshot(session, `tabs-unsaved-desktop-${dark ? "dark" : "light"}.png`);
    }
    await setTheme(session, false);
    await clickButton(session, "Cancel");
    await until("the question closed", async () => (await dialogText(session)) === "");
    assert.match(await urlText(), /page=2/);

    await click(await row("Admin"));
    await until("the question again", async () => (await dialogText(session)).includes("Some open tabs have unsaved changes"));
    await clickButton(session, "Discard");
    await until("Shop's tab gone", async () => (await urlText()) === null);
  });
});
