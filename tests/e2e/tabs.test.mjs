// Open tabs in the workspace screen, in Chromium against the stand-in: tabs per project,
// the unsaved-changes question before a project switch, tabs remembered across a reload
// (identities only), and a tree paste that keeps the tree, tabs and selection in step.

import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { openMemberPage, useBrowserStack } from "./lib/browser_harness.mjs";

const stack = useBrowserStack({ resetEachTest: true });

async function call(method, path, body) {
  const r = await fetch(`${stack.standin.apiBaseUrl}${path}`, {
    method,
    headers: { "Content-Type": "application/json", Authorization: "Bearer tok-ana" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await r.json();
  return answer.data ?? answer;
}

// Shop: Users { List }; Admin: Staff { Roles }
async function seedTree() {
  const seeded = await stack.control("POST", "/seed", {
    users: [{ mobile: "09120000001", name: "Ana", token: "tok-ana" }],
    workspaces: [{ name: "Team", owner: "09120000001" }],
  });
  const workspaceId = seeded.data.workspaces[0].id;
  const shop = await call("POST", `/workspace/${workspaceId}/projects`, { name: "Shop" });
  const admin = await call("POST", `/workspace/${workspaceId}/projects`, { name: "Admin" });
  const users = await call("POST", `/project/${shop.id}/folders`, { name: "Users" });
  const staff = await call("POST", `/project/${admin.id}/folders`, { name: "Staff" });
  await call("POST", `/folder/${users.id}/requests`, { name: "List", method: "GET", url: "http://127.0.0.1:9/users" });
  await call("POST", `/folder/${staff.id}/requests`, { name: "Roles", method: "GET", url: "http://127.0.0.1:9/roles" });
  return { workspaceId };
}

const memberPage = (colorScheme = "light") => openMemberPage(stack, "tok-ana", { colorScheme });

const row = (page, name) => page.getByRole("treeitem", { name, exact: true });
const tab = (page, name) => page.getByRole("tab", { name: new RegExp(name) });
const urlField = (page) => page.getByRole("textbox", { name: "URL" });
const urlText = (page) => urlField(page).evaluate((el) => el.value ?? el.textContent);

describe("open tabs", () => {
  for (const colorScheme of ["light", "dark"]) {
    it(`asks before a project switch would drop unsaved edits (${colorScheme})`, async () => {
      await seedTree();
      const { page, context, problems } = await memberPage(colorScheme);
      await row(page, "Shop").waitFor();
      await row(page, "Shop").click();
      await row(page, "Users").click();
      await row(page, "List").click();
      await tab(page, "List").waitFor();
      await urlField(page).click();
      await page.keyboard.press("End");
      await page.keyboard.type("?page=2");

      await row(page, "Admin").click();
      const dialog = page.getByRole("dialog");
      await dialog.getByText("Some open tabs have unsaved changes").waitFor();
      await page.waitForTimeout(300);
      await page.screenshot({ path: `tests/e2e/artifacts/tabs-unsaved-${colorScheme}.png` });
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });
      assert.match(await urlText(page), /page=2/);

      await row(page, "Admin").click();
      await page.getByRole("dialog").getByRole("button", { name: "Discard" }).click();
      await tab(page, "List").waitFor({ state: "detached" });
      await row(page, "Staff").click();
      await row(page, "Roles").click();
      await tab(page, "Roles").waitFor();

      // Back in Shop its tab returns with the service's copy: the edits were discarded.
      await row(page, "List").click();
      await tab(page, "List").waitFor();
      await tab(page, "Roles").waitFor({ state: "detached" });
      assert.equal(await urlText(page), "http://127.0.0.1:9/users");
      assert.deepEqual(problems, []);
      await context.close();
    });
  }

  it("remembers the tabs of each project across a reload, without their contents", async () => {
    await seedTree();
    const { page, context } = await memberPage();
    await row(page, "Shop").waitFor();
    await row(page, "Shop").click();
    await row(page, "Users").click();
    await row(page, "List").click();
    await tab(page, "List").waitFor();
    await urlField(page).click();
    await page.keyboard.press("End");
    await page.keyboard.type("/secret-edit");
    await page.waitForTimeout(400);
    const stored = await page.evaluate(() => localStorage.getItem("kobu-pm-open-tabs-v2"));
    assert.match(stored, /"requestId":\d+/);
    assert.doesNotMatch(stored, /secret-edit|127\.0\.0\.1/);

    await page.reload();
    await row(page, "Shop").waitFor();
    assert.equal(await page.getByRole("tab", { name: /List/ }).count(), 0);
    await row(page, "Shop").click();
    await tab(page, "List").waitFor();
    assert.equal(await urlText(page), "http://127.0.0.1:9/users");
    await context.close();
  });

  it("pastes a copied folder onto another project and shows the copy", async () => {
    await seedTree();
    const { page, context, problems } = await memberPage();
    await row(page, "Shop").click();
    await row(page, "Users").click();
    await page.keyboard.press("Control+c");
    await page.getByText("Folder copied").waitFor();
    await row(page, "Admin").click();
    await page.keyboard.press("Control+v");
    await page.getByText("Pasted").waitFor();
    await row(page, "Users Copy").waitFor();
    assert.deepEqual(problems, []);
    await context.close();
  });
});
