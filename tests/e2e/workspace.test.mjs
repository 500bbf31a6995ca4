// The main road in Chromium against the stand-in and a local API: a new member passes
// the referral step; a member builds a project, folder and request, edits every part of
// it, sends it, saves it, renames and moves it in the tree, finds it again after a
// reload, and deletes it. Also the tab strip, the empty workspace and the load-error page.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { openMemberPage, sessionInitScript, useBrowserStack } from "./lib/browser_harness.mjs";

const stack = useBrowserStack({ resetEachTest: true });
let api;
let apiUrl;

before(async () => {
  api = createServer((req, res) => {
    let body = "";
    req.on("data", (d) => (body += d));
    req.on("end", () => {
      res.writeHead(201, { "content-type": "application/json", "access-control-allow-origin": "*", "access-control-allow-headers": "*", "access-control-expose-headers": "*", "x-served-by": "test-api" });
      res.end(JSON.stringify({ method: req.method, path: req.url, auth: req.headers.authorization ?? null, trace: req.headers["x-trace"] ?? null, body }));
    });
  });
  await new Promise((resolve) => api.listen(0, "127.0.0.1", resolve));
  apiUrl = `http://127.0.0.1:${api.address().port}`;
});
after(async () => {
  api?.closeAllConnections();
  await new Promise((resolve) => api?.close(resolve));
});

async function memberPage({ workspace = "Team", colorScheme = "light" } = {}) {
  await stack.control("POST", "/seed", {
    users: [{ mobile: "09120000001", name: "Ana", token: "tok-ana" }],
    workspaces: workspace ? [{ name: workspace, owner: "09120000001" }] : [],
  });
  return openMemberPage(stack, "tok-ana", { colorScheme });
}

const row = (page, name) => page.getByRole("treeitem", { name, exact: true });

async function prompt(page, button, name) {
  const field = page.getByRole("dialog").getByRole("textbox");
  await field.fill(name);
  await page.getByRole("button", { name: button }).click();
  await page.getByRole("dialog").waitFor({ state: "detached" });
}

async function dragRow(page, source, target) {
  const handle = row(page, source).locator("[data-row-control]").first();
  const from = await handle.boundingBox();
  const to = await row(page, target).boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(from.x + 20, from.y + 20, { steps: 4 });
  await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 6 });
  await page.mouse.up();
}

describe("workspace screen", () => {
  it("a new member passes the referral step to the workspace screen", async () => {
    const context = await stack.browser.newContext();
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/`);
    await page.waitForURL(/\/login$/);
    await page.getByPlaceholder("Phone number").fill("09125550000");
    await page.getByRole("button", { name: "Send verification code" }).click();
    await page.getByText("Enter the 6-digit code sent to").waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute("autocomplete") === "one-time-code");
    const line = stack.logLines.findLast((l) => l.startsWith("sign-in code for 09125550000: "));
    await page.keyboard.type(line.split(": ")[1]);
    await page.getByRole("button", { name: "Verify & continue" }).click();
    await page.waitForURL(/\/referral$/);
    await page.getByRole("heading", { name: "Have a referral code?" }).waitFor();
    await page.getByRole("button", { name: "Skip for now" }).click();
    await page.waitForURL((url) => url.pathname === "/");
    await page.getByText("No workspace selected").first().waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem("kobu_pending_tour")), "1");
    await context.close();
  });

  it("builds, edits, sends, saves, renames, moves, reloads and deletes a request", async () => {
    const { page, context, problems } = await memberPage();
    await page.getByRole("button", { name: "Create your first project" }).first().click();
    await prompt(page, "Create project", "Shop");
    await row(page, "Shop").getByRole("button", { name: "More actions" }).click();
    await page.getByRole("menuitem", { name: /New Folder/ }).click();
    await prompt(page, "Create folder", "Orders");
    await row(page, "Shop").getByRole("button", { name: "More actions" }).click();
    await page.getByRole("menuitem", { name: /New Folder/ }).click();
    await prompt(page, "Create folder", "Archive");
    await row(page, "Orders").click();
    await page.getByRole("button", { name: "New request" }).click();

    // Edit the request: method, URL with a query, a header, bearer auth and a JSON body.
    await page.getByRole("button", { name: "HTTP Method" }).click();
    await page.getByRole("menuitemradio", { name: "POST" }).click();
    await page.getByRole("textbox", { name: "URL" }).click();
    await page.keyboard.type(`${apiUrl}/orders?page=2`);
    await page.getByRole("tab", { name: /^Params/ }).click();
    assert.equal(await page.getByRole("tabpanel").getByRole("textbox", { name: "Key" }).first().inputValue(), "page");
    assert.equal(await page.getByRole("tabpanel").getByRole("textbox", { name: "Value" }).first().inputValue(), "2");
    await page.getByRole("tab", { name: /^Headers/ }).click();
    await page.getByRole("button", { name: "Add Row" }).click();
    await page.getByRole("tabpanel").getByRole("textbox", { name: "Key" }).last().click();
    await page.keyboard.type("X-Trace");
    await page.getByRole("tabpanel").getByRole("textbox", { name: "Value" }).last().click();
    await page.keyboard.type("t-1");
    await page.getByRole("tab", { name: /^Authorization/ }).click();
    await page.getByRole("combobox", { name: "Auth type" }).click();
    await page.getByRole("option", { name: "Bearer Token" }).click();
    await page.getByRole("textbox", { name: "Token" }).click();
    await page.keyboard.type("secret-1");
    await page.getByRole("tab", { name: /^Body/ }).click();
    await page.getByRole("radio", { name: "JSON" }).check();
    await page.getByRole("tabpanel").locator(".monaco-editor .view-lines").click();
    await page.keyboard.press("Control+A");
    await page.keyboard.press("Delete");
    await page.keyboard.insertText('{"item": 7}');

    await page.getByRole("button", { name: "Send" }).click();
    await page.getByText("201").first().waitFor();
    const response = page.getByRole("region", { name: "Response" });
    await response.getByRole("tab", { name: /^Raw/ }).click();
    await response.getByText(/"path":"\/orders\?page=2"/).waitFor();
    // The code editor draws spaces as no-break spaces.
    const raw = (await response.textContent()).replace(/\u00a0/g, " ");
    assert.match(raw, /"auth":"Bearer secret-1"/);
    assert.match(raw, /"trace":"t-1"/);
    // JSON bodies go out minified.
    assert.match(raw, /"body":"\{\\"item\\":7\}"/);
    await response.getByRole("tab", { name: /^Headers/ }).click();
    await response.getByText("x-served-by").waitFor();

    await page.keyboard.press("Control+s");
    await page.getByText("Request saved").waitFor();

    // Rename in the tree, then drag into the other folder.
    const requestRow = page.getByRole("treeitem").filter({ hasText: "POST" }).first();
    await requestRow.dblclick();
    const nameField = page.getByRole("textbox", { name: "New name" });
    await nameField.fill("Create order");
    await nameField.press("Enter");
    await row(page, "Create order").waitFor();
    await dragRow(page, "Create order", "Archive");
    await page.waitForFunction(() => {
      const rows = [...document.querySelectorAll('[role="treeitem"]')].map((r) => r.getAttribute("aria-label"));
      return rows.indexOf("Create order") > rows.indexOf("Archive") && rows.indexOf("Archive") > rows.indexOf("Orders");
    });

    // The same tabs and tree after a reload.
    // The strip stays empty until a tree item of the project is selected.
    await page.reload();
    await row(page, "Shop").click();
    await page.getByRole("tab", { name: /Create order/ }).waitFor();
    await row(page, "Archive").click();
    await row(page, "Create order").waitFor();

    // Delete it.
    await row(page, "Create order").click();
    await page.keyboard.press("Delete");
    await page.getByRole("dialog").getByRole("button", { name: "Delete" }).click();
    await row(page, "Create order").waitFor({ state: "detached" });
    assert.deepEqual(problems, []);
    await context.close();
  });

  it("manages tabs: dirty dot, Save & Close, reorder by drag, close others and the draft badge", async () => {
    const seeded = await stack.control("POST", "/seed", {
      users: [{ mobile: "09120000001", name: "Ana", token: "tok-ana" }],
      workspaces: [{ name: "Team", owner: "09120000001" }],
    });
    const workspaceId = seeded.data.workspaces[0].id;
    const call = (method, path, body) =>
      fetch(`${stack.standin.apiBaseUrl}${path}`, {
        method,
        headers: { "Content-Type": "application/json", Authorization: "Bearer tok-ana" },
        body: JSON.stringify(body),
      }).then((r) => r.json());
    await call("POST", `/workspace/${workspaceId}/import`, {
      info: { name: "Shop" },
      item: [{ name: "Orders", item: ["One", "Two", "Three"].map((name) => ({ name, request: { method: "GET", url: `${apiUrl}/${name}` } })) }],
    });
    const { page, context } = await openMemberPage(stack, "tok-ana");
    await row(page, "Shop").click();
    await row(page, "Orders").click();
    for (const name of ["One", "Two", "Three"]) await row(page, name).click();
    const tabs = () => page.getByRole("tablist", { name: "Open tabs" }).getByRole("tab").allTextContents();
    assert.deepEqual((await tabs()).map((t) => t.replace(/Close.*/, "").replace(/^GET/, "")), ["One", "Two", "Three"]);

    // An edited request shows the dot; closing asks, and Save & Close saves it.
    await page.getByRole("tab", { name: /^GET Two/ }).click();
    await page.getByRole("textbox", { name: "URL" }).fill(`${apiUrl}/two-edited`);
    const two = page.getByRole("tab", { name: /^GET Two/ });
    await two.getByTitle("Unsaved changes").waitFor();
    await two.getByRole("button", { name: "Close Two" }).click();
    await page.getByText("This request has unsaved changes. Save before closing?").waitFor();
    await page.getByRole("button", { name: "Save & Close" }).click();
    await page.getByRole("tab", { name: /^GET Two/ }).waitFor({ state: "detached" });
    const stored = (await fetch(`${stack.standin.apiBaseUrl}/workspaces/${workspaceId}`, { headers: { Authorization: "Bearer tok-ana" } }).then((r) => r.json())).data;
    const saved = stored.projects[0].folders[0].requests.find((r) => r.name === "Two");
    assert.equal(saved.url, `${apiUrl}/two-edited`);

    // Drag "Three" before "One", then close the others from the active tab's menu.
    await page.getByRole("tab", { name: /^GET Three/ }).dragTo(page.getByRole("tab", { name: /^GET One/ }));
    assert.deepEqual((await tabs()).map((t) => t.replace(/Close.*/, "").replace(/^GET/, "")), ["Three", "One"]);
    await page.getByRole("tab", { name: /^GET One/ }).click();
    await page.getByRole("tab", { name: /^GET One/ }).click({ button: "right" });
    await page.getByRole("menuitem", { name: /Close others/ }).click();
    assert.deepEqual((await tabs()).map((t) => t.replace(/Close.*/, "").replace(/^GET/, "")), ["One"]);

    // Deleting the request of a tab with unsaved edits keeps the edits as a draft.
    await page.getByRole("textbox", { name: "URL" }).fill(`${apiUrl}/one-edited`);
    await row(page, "One").getByRole("button", { name: "More actions" }).click();
    await page.getByRole("menuitem", { name: /Delete/ }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Delete" }).click();
    await row(page, "One").waitFor({ state: "detached" });
    const draft = page.getByRole("tab", { name: /^GET One/ });
    await draft.getByTitle("Unsaved draft").waitFor();
    assert.equal(await draft.getByTitle("Unsaved changes").count(), 0);
    await context.close();
  });

  it("shows the load-error page when the list is refused, and finds the server reachable", async () => {
    await stack.control("POST", "/fail-next", { status: 404, times: 50, path: "/workspaces" });
    const { page, context } = await memberPage();
    await page.getByText("Something went wrong").waitFor();
    await page.getByRole("button", { name: "Test Connection" }).click();
    await page.getByText("Server is reachable.").waitFor();
    assert.ok(await page.getByRole("button", { name: "Try again" }).isVisible());
    await context.close();
  });

  it("shows the load-error page without a server, and cannot reach it", async () => {
    await stack.control("POST", "/seed", { users: [{ mobile: "09120000001", name: "Ana", token: "tok-ana" }] });
    const context = await stack.browser.newContext();
    await context.addInitScript(sessionInitScript("tok-ana"));
    // Every call to the service fails as a stopped server would.
    await context.route(`${stack.standin.apiBaseUrl}/**`, (route) => route.abort("connectionrefused"));
    await context.route(stack.standin.apiBaseUrl, (route) => route.abort("connectionrefused"));
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/`);
    await page.getByText("Something went wrong").waitFor();
    await page.getByRole("button", { name: "Test Connection" }).click();
    await page.getByText("Cannot reach the server.").waitFor();
    await page.getByRole("button", { name: "Logout" }).click();
    await page.waitForURL(/\/login$/);
    await context.close();
  });
});
