// The Auto Request dialog and the onboarding tour in the desktop window (WebKitWebDriver
// driving $KOBU_BIN under Xvfb): requests go out through the back end, a refused
// connection reads "Request failed", and both are pictured in light and dark.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { screenshot } from "./lib/desktop_app.mjs";
import { startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { freePort } from "./lib/free_port.mjs";
import { startHttpTestServer } from "./lib/send_page.mjs";
import { memberCalls } from "./lib/service_calls.mjs";
import { Session, sleep, until } from "./lib/webdriver.mjs";

const MOBILE = "09120000041";
const BINARY = process.env.KOBU_BIN ?? path.resolve(import.meta.dirname, "../../build/host/kobu");

let stack;
let server;
let closedPort;

before(async () => {
  server = await startHttpTestServer();
  closedPort = await freePort();
  stack = await startDesktopWithStandin({
    seed: { users: [{ mobile: MOBILE, name: "Desk", token: "tok-desk" }], workspaces: [{ name: "Desk team", owner: MOBILE }] },
  });
});
after(async () => {
  await stack?.stop();
  server?.stop();
});

async function seedTree() {
  const call = memberCalls(stack.standin, "tok-desk");
  const workspaces = await call("GET", "/workspaces");
  const workspaceId = (workspaces.workspaces ?? workspaces)[0].id;
  const shop = await call("POST", `/workspace/${workspaceId}/projects`, { name: "Shop" });
  await call("POST", `/project/${shop.id}/environments`, { name: "base", value: server.origin });
  const folder = await call("POST", `/project/${shop.id}/folders`, { name: "Orders" });
  const add = (name, url) =>
    call("POST", `/folder/${folder.id}/requests`, { name, method: "GET", url, params: "[]", headers: "[]", body_type: "none", body: "" });
  await add("Status", "{{base}}/status?code=200&reason=OK");
  await add("Broken", "{{base}}/status?code=500&reason=Boom");
  await add("Refused", `http://127.0.0.1:${closedPort}/`);
}

const bodyText = (session) => session.execute("return document.body.innerText;");

async function bothThemes(session, name) {
  await screenshot(session, `${name}-light.png`);
  await session.execute('document.documentElement.classList.add("dark"); localStorage.setItem("kobu-theme", "dark"); window.dispatchEvent(new StorageEvent("storage", { key: "kobu-theme" }));');
  await sleep(800);
  await screenshot(session, `${name}-dark.png`);
  await session.execute('document.documentElement.classList.remove("dark"); localStorage.setItem("kobu-theme", "light");');
  await sleep(300);
}

async function clickByLabel(session, selector, label) {
  const element = await until(`${selector} ${label}`, () =>
    session
      .execute(
        "const [s, l] = arguments; return [...document.querySelectorAll(s)].find((e) => (e.getAttribute('aria-label') || e.textContent || '').trim() === l && e.getClientRects().length > 0) ?? null;",
        [selector, label],
      )
      .catch(() => null),
  );
  await session.cmd("POST", `/element/${Object.values(element)[0]}/click`, {});
}


const rowText = (session, name) =>
  session.execute("return document.querySelector(`[role=dialog] li[aria-label=\"${arguments[0]}\"]`)?.innerText ?? '';", [name]);

describe("auto request and the tour in the desktop window", () => {
  it("runs a project through the back end and shows the tour", async (t) => {
    t.after(async () => {
      if (t.passed === false) {
        await screenshot(stack.session, "auto-request-desktop-failure.png").catch(() => {});
        console.log(stack.log.slice(-30).join("\n"));
      }
    });
    await seedTree();
    // The member's session goes straight into the keyring (signing in is not what this
    // suite is about) and the window is opened again on it.
    execFileSync("secret-tool", ["store", "--label=kobu", "xdg:schema", "com.kobu.desktop.Credential", "entry", "memberSession"], {
      input: JSON.stringify({ member_token: "tok-desk" }),
    });
    await stack.session.delete();
    stack.session = await Session.create(stack.driver.base, BINARY);
    const session = stack.session;
    await until("the workspace screen", async () => (await bodyText(session)).includes("Shop"));

    await clickByLabel(session, "button", "Auto request all endpoints");
    await until("the dialog", async () => (await bodyText(session)).includes("Run project endpoints"));
    await clickByLabel(session, "[role=dialog] button", "Run all");
    await until("the end of the run", async () => (await bodyText(session)).includes("3/3 completed"), 20000);
    assert.match(await rowText(session, "Status"), /\n200\n/);
    assert.match(await rowText(session, "Broken"), /\n500\n/);
    const refused = await rowText(session, "Refused");
    assert.match(refused, /Request failed/, refused);
    assert.match(refused, /failed/);
    await sleep(2600);
    await bothThemes(session, "auto-request-desktop");
    await clickByLabel(session, "[role=dialog] button", "Close");
    await until("the dialog to close", async () => !(await bodyText(session)).includes("Run project endpoints"));

    await session.execute('window.dispatchEvent(new Event("kobu-open-onboarding-tour"));');
    await until("step 1", async () => (await bodyText(session)).includes("Step 1 — Create a workspace"));
    await sleep(400);
    await screenshot(session, "onboarding-tour-desktop-step1-light.png");
    for (let step = 1; step <= 6; step++) await clickByLabel(session, "[role=dialog] button", `Next → (${step}/9)`);
    await until("step 7", async () => (await bodyText(session)).includes("use the lightning icon"));
    await sleep(400);
    await screenshot(session, "onboarding-tour-desktop-step7-light.png");
    await clickByLabel(session, "[role=dialog] button", "Skip tour");
    await until("the tour to end", async () => !(await bodyText(session)).includes("use the lightning icon"));
    assert.equal(await session.execute('return localStorage.getItem("kobu_tour_completed");'), "1");

    // The card takes its colours from the resolved theme: dark after a reload in dark.
    await session.execute('localStorage.setItem("kobu-theme", "dark"); location.reload();');
    await until("the workspace screen in dark", async () => (await bodyText(session).catch(() => "")).includes("Shop"));
    await sleep(1200);
    assert.ok(!(await bodyText(session)).includes("Step 1 — Create a workspace"), "a completed tour does not start by itself");
    await session.execute('window.dispatchEvent(new Event("kobu-open-onboarding-tour"));');
    await until("step 1 in dark", async () => (await bodyText(session)).includes("Step 1 — Create a workspace"));
    await sleep(600);
    await screenshot(session, "onboarding-tour-desktop-step1-dark.png");
    await session.execute('localStorage.setItem("kobu-theme", "light");');
  });
});
