// The main road in the desktop window (WebKitWebDriver driving $KOBU_BIN under Xvfb):
// sign in, build a project, folder and request, send it through the back end to a local
// API, save it, rename it in the tree, restart the app and find the same tree and tab,
// and delete it. Screenshots of the screen in light and dark land in tests/e2e/artifacts.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { screenshot } from "./lib/desktop_app.mjs";
import { startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { Session, until } from "./lib/webdriver.mjs";
import { dragFileOntoWindow } from "./lib/drag_file.mjs";

const MOBILE = "09120000021";
const BINARY = process.env.KOBU_BIN ?? path.resolve(import.meta.dirname, "../../build/host/kobu");
const DRAG_SOURCE = path.join(path.dirname(BINARY), "..", "tests", "unit", "plugins", "kobu_drag_source");

let stack;
let api;
let apiUrl;
const seen = [];

before(async () => {
  api = createServer((req, res) => {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => {
      seen.push({ method: req.method, url: req.url, kobu: req.headers.kobu, auth: req.headers.authorization ?? null });
      res.writeHead(202, { "content-type": "application/json", "x-served-by": "desk-api" });
      res.end(JSON.stringify({ ok: true, path: req.url }));
    });
  });
  await new Promise((resolve) => api.listen(0, "127.0.0.1", resolve));
  apiUrl = `http://127.0.0.1:${api.address().port}`;
  stack = await startDesktopWithStandin({
    seed: { users: [{ mobile: MOBILE, name: "Desk" }], workspaces: [{ name: "Desk team", owner: MOBILE }] },
  });
});

after(async () => {
  await stack?.stop();
  api?.closeAllConnections();
  await new Promise((resolve) => api?.close(resolve));
});

// Finds a visible element by its role and accessible name (aria-label or text) in the page.
const FIND = `
  const [role, name, within] = arguments;
  const roles = { button: 'button,[role="button"]', treeitem: '[role="treeitem"]', tab: '[role="tab"]', menuitem: '[role="menuitem"],[role="menuitemradio"]', textbox: 'input,textarea,[role="textbox"]', option: '[role="option"]' };
  const root = within ? document.querySelector(within) : document;
  const label = (el) => (el.getAttribute("aria-label") || el.textContent || "").trim();
  const matches = [...root.querySelectorAll(roles[role])].filter((el) => {
    const text = label(el);
    return name instanceof Object ? new RegExp(name.source).test(text) : text === name;
  });
  return matches.find((el) => el.getClientRects().length > 0) ?? null;
`;

async function find(session, role, name, within) {
  const arg = name instanceof RegExp ? { source: name.source } : name;
  try {
    return await until(`the ${role} ${name}`, () => session.execute(FIND, [role, arg, within ?? null]).catch(() => null));
  } catch (failure) {
    await screenshot(session, "workspace-desktop-failure.png").catch(() => {});
    throw failure;
  }
}

async function click(session, role, name, within) {
  const element = await find(session, role, name, within);
  await session.cmd("POST", `/element/${Object.values(element)[0]}/click`, {});
}

async function type(session, role, name, text) {
  const element = await find(session, role, name);
  await session.cmd("POST", `/element/${Object.values(element)[0]}/value`, { text });
}

const bodyText = (session) => session.execute("return document.body.innerText;");

// Select all, then type: a WebDriver clear does not reach the page's own state.
async function replaceText(session, id, text) {
  await session.cmd("POST", `/element/${id}/value`, { text: "\uE009a" });
  await session.cmd("POST", `/element/${id}/value`, { text });
}

async function nameDialog(session, button, name) {
  const field = await until("the name field", () => session.execute('return document.querySelector("[role=dialog] input");').catch(() => null));
  const id = Object.values(field)[0];
  await replaceText(session, id, name);
  await click(session, "button", button, "[role=dialog]");
  await until("the dialog to close", async () => !(await session.execute('return !!document.querySelector("[role=dialog]");')));
}

async function signIn(session, log) {
  await until("the sign-in screen", async () => (await bodyText(session)).includes("Sign in to your account"));
  await type(session, "textbox", "Phone number", MOBILE).catch(async () => {
    const phone = await session.findElement('input[placeholder="Phone number"]');
    await session.cmd("POST", `/element/${phone}/value`, { text: MOBILE });
  });
  await session.cmd("POST", `/element/${await session.findElement('button[type="submit"]')}/click`, {});
  const line = await until("the logged code", () => log.findLast((l) => l.startsWith(`sign-in code for ${MOBILE}: `)));
  await until("the code step", async () => (await bodyText(session)).includes("Enter the 6-digit code sent to"));
  const code = await session.findElement('input[autocomplete="one-time-code"]');
  await session.cmd("POST", `/element/${code}/value`, { text: line.split(": ")[1] });
  await session.cmd("POST", `/element/${await session.findElement('button[type="submit"]')}/click`, {});
}

describe("workspace screen in the desktop window", () => {
  it("builds, sends, saves, renames, survives a restart and deletes a request", async (t) => {
    t.after(async () => {
      if (t.passed === false) await screenshot(stack.session, "workspace-desktop-failure.png").catch(() => {});
    });
    const { session, log } = stack;
    await signIn(session, log);
    await click(session, "button", "Create your first project");
    await nameDialog(session, "Create project", "Desk shop");
    await click(session, "button", "More actions", '[role="treeitem"][aria-label="Desk shop"]');
    await click(session, "menuitem", /New Folder/);
    await nameDialog(session, "Create folder", "Orders");
    await click(session, "treeitem", "Orders");
    await click(session, "button", "New request");

    await type(session, "textbox", "URL", `${apiUrl}/desk?x=1`);
    await click(session, "button", "Send");
    await until("the answer's status", async () => (await bodyText(session)).includes("202"));
    assert.equal(seen.at(-1).url, "/desk?x=1");
    assert.equal(seen.at(-1).kobu, "Desktop-Client", "the request went out through the back end");
    await click(session, "tab", /^Headers \(/, '[aria-label="Response"]');
    await until("the answer's headers", async () => (await bodyText(session)).includes("desk-api"));

    await click(session, "button", "Save");
    await until("the saved toast", async () => (await bodyText(session)).includes("Request saved"));

    await click(session, "button", "More actions", '[role="treeitem"][aria-label="Orders"] ~ [role="treeitem"]');
    await click(session, "menuitem", /Rename/);
    const field = await until("the rename field", () => session.execute('return document.querySelector("input[aria-label=\\"New name\\"]");'));
    const fieldId = Object.values(field)[0];
    await replaceText(session, fieldId, "Desk order\uE007");
    await find(session, "treeitem", "Desk order");

    // Let the toasts go before the pictures.
    await new Promise((r) => setTimeout(r, 2600));
    await screenshot(session, "workspace-desktop-light.png");
    await session.execute('localStorage.setItem("kobu-theme", "dark"); document.documentElement.classList.add("dark");');
    await new Promise((r) => setTimeout(r, 500));
    await screenshot(session, "workspace-desktop-dark.png");
    await session.execute('localStorage.setItem("kobu-theme", "light"); document.documentElement.classList.remove("dark");');

    // A restart: the window goes, a new one opens on the same data and keyring.
    await session.delete();
    stack.session = await Session.create(stack.driver.base, BINARY);
    const again = stack.session;
    await until("the workspace screen again", async () => (await bodyText(again).catch(() => "")).includes("Desk shop"));
    await click(again, "treeitem", "Desk shop");
    await find(again, "tab", /Desk order/);
    await click(again, "treeitem", "Orders");
    await click(again, "treeitem", "Desk order");
    await until("the response of today", async () => (await bodyText(again)).includes("202"));

    await click(again, "button", "More actions", '[role="treeitem"][aria-label="Desk order"]');
    await click(again, "menuitem", /Delete/);
    await click(again, "button", "Delete", "[role=dialog]");
    await until("the row to go", async () => !(await bodyText(again)).includes("Desk order"));
  });

  it("imports a collection file dropped on the window from another application", async () => {
    const session = stack.session;
    const file = path.join(process.env.HOME, "dropped shop.json");
    writeFileSync(
      file,
      JSON.stringify({ info: { name: "Dropped API" }, item: [{ name: "Pets", item: [{ name: "List pets", request: { method: "GET", url: "https://pets.test" } }] }] }),
    );
    await click(session, "button", "Import");
    await until("the import dialog", async () => (await bodyText(session)).includes("Drop your collection here"));
    await dragFileOntoWindow(DRAG_SOURCE, file);
    await until("the dropped file", async () => (await bodyText(session)).includes("File ready to import"));
    assert.ok((await bodyText(session)).includes("dropped shop.json"));
    await click(session, "button", "Import", "[role=dialog]");
    await find(session, "treeitem", "Dropped API");
  });
});
