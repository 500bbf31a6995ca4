// The Auto Request dialog in Chromium against the stand-in and the local test server: a
// project of five requests (one answering 500, one refused by a closed port) runs in tree
// order while another project is current on the screen, each answered request becomes an
// example with the service, and the results are shown again after a reload.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { openMemberPage, useBrowserStack } from "./lib/browser_harness.mjs";
import { freePort } from "./lib/free_port.mjs";
import { startHttpTestServer } from "./lib/send_page.mjs";
import { memberCalls } from "./lib/service_calls.mjs";

const stack = useBrowserStack();
let server;
let closedPort;

before(async () => {
  server = await startHttpTestServer();
  closedPort = await freePort();
});
after(async () => {
  server?.stop();
});

const request = (name, method, url, extra = {}) => ({ name, method, url, params: "[]", headers: "[]", body_type: "none", body: "", ...extra });

async function seed() {
  await stack.control("POST", "/reset");
  const seeded = await stack.control("POST", "/seed", {
    users: [{ mobile: "09120000001", name: "Ana", token: "tok-ana" }],
    workspaces: [{ name: "Team", owner: "09120000001" }],
  });
  const call = memberCalls(stack.standin, "tok-ana");
  const workspaceId = seeded.data.workspaces[0].id;
  const shop = await call("POST", `/workspace/${workspaceId}/projects`, { name: "Shop" });
  const billing = await call("POST", `/workspace/${workspaceId}/projects`, { name: "Billing" });
  await call("POST", `/project/${shop.id}/environments`, { name: "base", value: server.origin });
  await call("POST", `/project/${shop.id}/environments`, { name: "token", value: "shop-secret" });
  await call("POST", `/project/${billing.id}/environments`, { name: "token", value: "billing-secret" });
  const orders = await call("POST", `/project/${shop.id}/folders`, { name: "Orders" });
  const users = await call("POST", `/project/${shop.id}/folders`, { name: "Users" });
  const nested = await call("POST", `/folder/${orders.id}/children`, { name: "Nested" });
  const tokenHeader = JSON.stringify([{ key: "X-Token", value: "{{token}}", disabled: false }]);
  await call("POST", `/folder/${orders.id}/requests`, request("Echo", "GET", "{{base}}/echo?cors", { headers: tokenHeader }));
  await call("POST", `/folder/${orders.id}/requests`, request("Broken", "GET", "{{base}}/status?code=500&reason=Boom&cors"));
  await call("POST", `/folder/${nested.id}/requests`, request("Refused", "GET", `http://127.0.0.1:${closedPort}/`));
  await call(
    "POST",
    `/folder/${users.id}/requests`,
    request("Create", "POST", "{{base}}/status?code=201&reason=Created&cors", { body_type: "json", body: '{"a":1}' }),
  );
  await call("POST", `/folder/${users.id}/requests`, request("Lost", "GET", "{{base}}/status?code=404&reason=Nope&cors"));
  await call("POST", `/folder/${(await call("POST", `/project/${billing.id}/folders`, { name: "Pay" })).id}/requests`, request("Charge", "GET", "{{base}}/x"));
  return { call, workspaceId };
}

describe("auto request", () => {
  it("runs a project in tree order, saves the answers as examples and keeps the results", async () => {
    const { call, workspaceId } = await seed();
    const { page, context, problems } = await openMemberPage(stack, "tok-ana");
    // Billing is the project current on the screen; the run is of Shop.
    await page.getByRole("treeitem", { name: "Billing", exact: true }).click();
    await page.getByRole("button", { name: "Auto request all endpoints" }).click();
    const dialog = page.getByRole("dialog").filter({ hasText: "Run project endpoints" });
    await dialog.waitFor();
    assert.equal(await dialog.getByRole("combobox", { name: "Project" }).inputValue(), String((await call("GET", `/workspaces/${workspaceId}`)).projects[0].id));
    const rowNames = await dialog.getByRole("listitem").evaluateAll((items) => items.map((i) => i.getAttribute("aria-label")));
    assert.deepEqual(rowNames, ["Echo", "Broken", "Refused", "Create", "Lost"]);
    await dialog.getByText("0/5 completed").waitFor();

    await dialog.getByRole("button", { name: "Run all" }).click();
    await page.getByText("Auto request run finished").waitFor({ timeout: 20000 });
    const chip = async (name) => (await dialog.getByRole("listitem", { name }).innerText()).split("\n");
    const shown = {};
    for (const name of rowNames) shown[name] = await chip(name);
    assert.ok(shown.Echo.includes("200"), shown.Echo.join(" | "));
    assert.ok(shown.Broken.includes("500") && shown.Broken.includes("Boom"), shown.Broken.join(" | "));
    assert.ok(shown.Refused.includes("failed"), shown.Refused.join(" | "));
    assert.ok(shown.Create.includes("201"), shown.Create.join(" | "));
    assert.ok(shown.Lost.includes("404"), shown.Lost.join(" | "));
    assert.ok(shown.Echo.some((line) => /^\d+ ms$/.test(line)), shown.Echo.join(" | "));
    await dialog.getByText("5/5 completed").waitFor();
    await dialog.getByText("100%").waitFor();
    await page.screenshot({ path: "tests/e2e/artifacts/auto-request-light.png" });

    const tree = await call("GET", `/workspaces/${workspaceId}`);
    const requests = [];
    const walk = (folder) => {
      requests.push(...folder.requests);
      (folder.children ?? []).forEach(walk);
    };
    tree.projects[0].folders.forEach(walk);
    const names = Object.fromEntries(requests.map((r) => [r.name, (r.examples ?? []).map((e) => e.name)]));
    assert.deepEqual(names, { Echo: ["Echo — 200"], Broken: ["Broken — 500"], Refused: [], Create: ["Create — 201"], Lost: ["Lost — 404"] });
    // The echo shows what reached the server: Shop's token, not Billing's.
    const echo = requests.find((r) => r.name === "Echo");
    const example = await call("GET", `/request/${echo.id}/examples/${echo.examples[0].id}`);
    assert.match(example.response, /shop-secret/);
    assert.doesNotMatch(example.response, /billing-secret/);
    assert.equal(example.url, "{{base}}/echo?cors", "the example keeps the request as stored");

    await page.reload();
    await page.getByRole("button", { name: "Auto request all endpoints" }).click();
    await dialog.waitFor();
    await dialog.getByText("5/5 completed").waitFor();
    assert.ok((await chip("Broken")).includes("500"));
    assert.ok((await chip("Refused")).includes("failed"));
    // The other project has its own, empty history.
    await dialog.getByRole("combobox", { name: "Project" }).selectOption({ label: "Billing" });
    await dialog.getByText("0/1 completed").waitFor();
    assert.ok((await chip("Charge")).includes("idle"));
    assert.deepEqual(problems, []);
    await context.close();
  });
});
