// The documentation wizard in the desktop window (WebKitWebDriver driving $KOBU_BIN under
// Xvfb): from the workspace screen's "Generate docs" through the three steps to the native
// save dialog, answered with xdotool, into the Downloads folder the shell grants. The saved
// page is checked for its data and for credentials left out. Screenshots of every step in
// light and dark land in tests/e2e/artifacts.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import path from "node:path";
import { screenshot as screenshotOf } from "./lib/desktop_app.mjs";
import { signInWithLoggedCode, startDesktopWithStandin } from "./lib/desktop_standin.mjs";
import { answerDialog } from "./lib/native_dialog.mjs";
import { uncheckedMemberCalls } from "./lib/service_calls.mjs";
import { sleep, until } from "./lib/webdriver.mjs";

const MOBILE = "09120000061";
const TOKEN = "tok-docs-owner";

let stack;
let api;

before(async () => {
  stack = await startDesktopWithStandin({
    seed: { users: [{ mobile: MOBILE, name: "Docs", token: TOKEN }], workspaces: [{ name: "Docs team", owner: MOBILE }] },
  });
  api = uncheckedMemberCalls(stack.standin, TOKEN);
  const workspaceId = (await api("GET", "/workspaces")).workspaces[0].id;
  const project = await api("POST", `/workspace/${workspaceId}/projects`, { name: "Pet Store", color: "#10b981" });
  await api("POST", `/project/${project.id}/environments`, { name: "host", value: "https://pets.test" });
  const folder = await api("POST", `/project/${project.id}/folders`, { name: "Pets" });
  await api("POST", `/folder/${folder.id}/requests`, {
    name: "List pets",
    method: "GET",
    url: "{{host}}/pets",
    params: JSON.stringify([{ key: "limit", value: "10", description: "Page size", order: 1, status: 1 }]),
    headers: JSON.stringify([{ key: "Authorization", value: "Bearer header-secret-1", order: 1, status: 1 }]),
    body_type: "none",
    body: "",
    auth_type: "bearer_token",
    auth: JSON.stringify({ token: "stored-secret-2" }),
    auth_send: "header",
  });
  await api("POST", `/folder/${folder.id}/requests`, { name: "Add pet", method: "POST", url: "{{host}}/pets", body_type: "json", body: '{"name":"Rex"}' });
});

after(async () => {
  await stack?.stop();
});

const bodyText = () => stack.session.execute("return document.body.innerText;");

const screenshot = (name) => screenshotOf(stack.session, name);

async function bothThemes(name) {
  for (const dark of [false, true]) {
    await stack.session.execute("document.documentElement.classList.toggle('dark', arguments[0])", [dark]);
    await sleep(400);
    await screenshot(`docs-${name}-${dark ? "dark" : "light"}.png`);
  }
}

// Clicks the visible button whose aria-label or text matches.
async function clickButton(name) {
  const element = await until(`the button ${name}`, () =>
    stack.session
      .execute(
        `const [source] = arguments; const re = new RegExp(source);
         return [...document.querySelectorAll("button")].find((b) => re.test((b.getAttribute("aria-label") || b.textContent || "").trim()) && !b.disabled && b.getClientRects().length > 0) ?? null;`,
        [name.source],
      )
      .catch(() => null),
  );
  await stack.session.cmd("POST", `/element/${Object.values(element)[0]}/click`, {});
}

describe("documentation wizard in the desktop window", () => {
  it("generates the page of a project and saves it where the save dialog says", async (t) => {
    t.after(async () => {
      if (t.passed === false) await screenshot("docs-desktop-failure.png").catch(() => {});
    });
    await signInWithLoggedCode(stack, MOBILE);
    await until("the workspace screen", async () => (await bodyText()).includes("Pet Store")).catch(async (e) => {
      const calls = await (await fetch(`${stack.standin.origin}/__test/calls`)).json();
      throw new Error(`${e.message}\n${await bodyText()}\n${JSON.stringify(calls.slice(-12))}`);
    });
    await clickButton(/^Generate docs$/);
    await until("the wizard", async () => (await bodyText()).includes("Choose a Project"));
    await clickButton(/^Pet Store/);
    await bothThemes("select");
    await clickButton(/^Next/);
    await until("the customisation", async () => (await bodyText()).includes("Customize Your Docs"));
    await clickButton(/^Live Testing$/);
    await bothThemes("brand");
    await clickButton(/^Next/);
    await until("the preview", async () => (await bodyText()).includes("Preview & Export"));
    const preview = await bodyText();
    assert.ok(preview.includes("A file dialog will open to choose where to save your document."));
    assert.ok(preview.includes("will be written into the page"));
    assert.ok(preview.includes("pet-store.html"));
    await bothThemes("preview");

    const downloads = (await stack.session.executeAsync(
      "const done = arguments[arguments.length - 1]; window.__KOBU_IPC__.invoke('path.resolve_directory', { directory: 'download' }).then(done, (e) => done(String(e)));",
      [],
    ));
    mkdirSync(downloads, { recursive: true });
    const target = path.join(downloads, "pet-store-docs.html");
    rmSync(target, { force: true });

    // A cancelled dialog changes nothing.
    await clickButton(/^Generate Document$/);
    await answerDialog("Save File", [{ key: "Escape" }]);
    await until("the wizard to stay on the preview", async () => (await bodyText()).includes("Generate Document"));
    assert.equal(existsSync(target), false);

    await clickButton(/^Generate Document$/);
    await answerDialog("Save File", [{ key: "ctrl+a" }, { type: target }, { key: "Return" }]);
    await until("the done screen", async () => (await bodyText()).includes("Document Fully Generated"));
    const done = await bodyText();
    assert.ok(done.includes("Saved to"));
    assert.ok(done.includes(target));
    await bothThemes("done");

    const html = readFileSync(target, "utf8");
    assert.match(html, /^<!DOCTYPE html>/);
    assert.ok(html.includes("<title id=\"page-title\">Pet Store API Explorer</title>"));
    assert.ok(html.includes('"summary": "List pets"'));
    assert.ok(html.includes('"desc": "Bearer <token>"'.replace(/</g, "\\u003c").replace(/>/g, "\\u003e")));
    assert.ok(html.includes('"liveTest":true'));
    assert.ok(html.includes("https://pets.test"), "variable values go in with the switch on");
    assert.ok(!html.includes("header-secret-1") && !html.includes("stored-secret-2"), "credentials stay out");
    assert.ok(!/<script[^>]+src=/i.test(html));
    rmSync(target, { force: true });
  });
});
