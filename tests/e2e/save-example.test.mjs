// "Save as Example" on the workspace screen in Chromium, against the stand-in and a local
// API whose answer is longer than the response display store keeps: the example holds
// the whole body as received, and the example's tab opens clean; after a reload, when only
// the cut copy is left, the example takes it only once the user agrees.

import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { openMemberPage, useBrowserStack } from "./lib/browser_harness.mjs";
import { memberCalls } from "./lib/service_calls.mjs";

const BODY_UNITS = 60_000;
const bigBody = JSON.stringify({ items: "x".repeat(BODY_UNITS) });

const stack = useBrowserStack();
let api;
let apiUrl;

before(async () => {
  api = createServer((req, res) => {
    res.writeHead(200, { "content-type": "application/json", "access-control-allow-origin": "*" });
    res.end(bigBody);
  });
  await new Promise((resolve) => api.listen(0, "127.0.0.1", resolve));
  apiUrl = `http://127.0.0.1:${api.address().port}`;
});
after(async () => {
  await new Promise((resolve) => api?.close(resolve));
});

describe("save as example", () => {
  it("keeps the whole body of a response longer than the display store holds", async () => {
    await stack.control("POST", "/reset");
    const seeded = await stack.control("POST", "/seed", {
      users: [{ mobile: "09120000001", name: "Ana", token: "tok-ana" }],
      workspaces: [{ name: "Team", owner: "09120000001" }],
    });
    const call = memberCalls(stack.standin, "tok-ana");
    const workspaceId = seeded.data.workspaces[0].id;
    const project = await call("POST", `/workspace/${workspaceId}/projects`, { name: "Shop" });
    const folder = await call("POST", `/project/${project.id}/folders`, { name: "Orders" });
    const request = await call("POST", `/folder/${folder.id}/requests`, {
      name: "Big list",
      method: "GET",
      url: `${apiUrl}/big`,
      params: "[]",
      headers: "[]",
      body_type: "none",
      body: "",
    });

    const { page, context, problems } = await openMemberPage(stack, "tok-ana");
    const row = (name) => page.getByRole("treeitem", { name, exact: true });
    await row("Shop").click();
    await row("Orders").click();
    await row("Big list").click();
    await page.getByRole("button", { name: "Send" }).click();
    const saveAsExample = page.getByRole("button", { name: "Save as Example" });
    await saveAsExample.waitFor();
    await saveAsExample.click();
    const dialog = page.getByRole("dialog");
    await dialog.getByRole("textbox").fill("Full answer");
    await dialog.getByRole("button", { name: "Save example" }).click();
    await page.getByText("Example saved").waitFor();

    const tree = await call("GET", `/workspaces/${workspaceId}`);
    const stored = JSON.stringify(tree).includes("Full answer");
    assert.ok(stored, "the example is in the tree");
    const examples = tree.projects?.[0]?.folders?.[0]?.requests?.[0]?.examples ?? [];
    const example = examples.find((e) => e.name === "Full answer");
    assert.ok(example, JSON.stringify(examples.map((e) => e.name)));
    const full = await call("GET", `/request/${request.id}/examples/${example.id}`);
    assert.equal(full.response, bigBody, "the example holds the body as received, not the stored cut");
    assert.equal(JSON.parse(full.response_info).status, 200);

    await row("Big list").getByRole("button", { name: "Show examples" }).click();
    await row("Full answer").click();
    await page.getByText("EXAMPLE", { exact: true }).first().waitFor();
    assert.equal(await page.getByRole("button", { name: "Send" }).count(), 0, "an example tab has no Send");
    assert.equal(await page.getByRole("button", { name: "Save" }).isDisabled(), true, "a freshly opened example has nothing to save");

    // After a reload the response is known only as the stored copy, cut for storage:
    // saving it as an example needs the user's word.
    await page.reload();
    // The strip shows the remembered tabs once an item of their project is selected.
    await row("Shop").click();
    await page.getByRole("tab", { name: /Big list/ }).click();
    await saveAsExample.waitFor();
    await saveAsExample.click();
    const question = page.getByRole("dialog").filter({ hasText: "Save shortened response?" });
    await question.waitFor();
    await page.screenshot({ path: "tests/e2e/artifacts/save-cut-question-light.png" });
    await question.getByRole("button", { name: "Cancel" }).click();
    await question.waitFor({ state: "detached" });
    assert.equal(await page.getByRole("button", { name: "Save example" }).count(), 0, "no name prompt after Cancel");
    await saveAsExample.click();
    await question.getByRole("button", { name: "Save shortened" }).click();
    await dialog.getByRole("textbox").fill("Cut answer");
    await dialog.getByRole("button", { name: "Save example" }).click();
    await page.getByText("Example saved").first().waitFor();
    const after = await call("GET", `/workspaces/${workspaceId}`);
    const cut = after.projects[0].folders[0].requests[0].examples.find((e) => e.name === "Cut answer");
    const cutRecord = await call("GET", `/request/${request.id}/examples/${cut.id}`);
    assert.ok(cutRecord.response.endsWith("[truncated for storage]"), cutRecord.response.slice(-60));
    assert.ok(cutRecord.response.length < bigBody.length);
    assert.deepEqual(problems, []);
    await context.close();
  });
});
