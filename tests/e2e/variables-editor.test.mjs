// The project variables editor in Chromium, over the fixed project of the page that
// builds of mode "test" carry at "/__test-environments": its rows, the per-device switch,
// a changed row, the value field's placeholder panel, and the look in light and dark.

import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { useBrowserStack } from "./lib/browser_harness.mjs";

const artifacts = join(dirname(fileURLToPath(import.meta.url)), "artifacts");

const stack = useBrowserStack();

describe("variables editor in a browser", () => {
  it("edits, switches off and shows a variable in light and dark", async () => {
    mkdirSync(artifacts, { recursive: true });
    const context = await stack.browser.newContext({ colorScheme: "light", viewport: { width: 1100, height: 640 } });
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/__test-environments`);
    const names = page.getByRole("textbox", { name: "Variable name" });
    await names.first().waitFor();
    assert.deepEqual(await names.evaluateAll((els) => els.map((e) => e.value)), ["baseUrl", "token", "tenant"]);
    assert.ok(await page.getByText("Shop API · 3 variables").isVisible());
    const save = page.getByRole("button", { name: "Save", exact: true });
    assert.equal(await save.isDisabled(), true);

    await page.getByRole("button", { name: "Disable variable" }).nth(1).click();
    assert.equal(await page.getByRole("button", { name: "Enable variable" }).getAttribute("title"), "Disabled — click to enable");
    assert.equal(
      await page.evaluate(() => localStorage.getItem("kobu-project-env-disabled-v1")),
      JSON.stringify({ 1: { 5: [12] } }),
    );

    const tenant = page.getByRole("textbox", { name: "Current value" }).nth(2);
    await tenant.click();
    await page.keyboard.press("End");
    await page.keyboard.type("-{{");
    await page.getByRole("option", { name: "baseUrl https://api.shop.test" }).waitFor();
    assert.equal(await page.getByRole("option").count(), 2, "the switched-off variable is not offered");
    await page.keyboard.press("Escape");
    assert.equal(await save.isDisabled(), false);
    await page.getByRole("textbox", { name: "Variable name" }).nth(2).hover();
    await page.screenshot({ path: join(artifacts, "variables-editor-light.png") });

    await page.getByRole("textbox", { name: "Current value" }).first().hover({ position: { x: 30, y: 10 } });
    await page.mouse.move(60, 0);
    await page.emulateMedia({ colorScheme: "dark" });
    await page.getByRole("button", { name: "Add variable" }).click();
    await page.getByRole("textbox", { name: "New variable name" }).waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute("aria-label")), "New variable name");
    await page.screenshot({ path: join(artifacts, "variables-editor-dark.png") });
    await context.close();
  });
});
