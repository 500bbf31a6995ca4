// The onboarding tour in Chromium against the stand-in: a new member who skips the
// referral step gets the tour on the workspace screen, walks it to the end, and does not
// get it again by itself; the settings' window event still starts it, at step 1.

import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useBrowserStack } from "./lib/browser_harness.mjs";

const stack = useBrowserStack();

const MOBILE = "09125557777";

async function signUp(page) {
  await page.goto(`${stack.appUrl}/`);
  await page.waitForURL(/\/login$/);
  await page.getByPlaceholder("Phone number").fill(MOBILE);
  await page.getByRole("button", { name: "Send verification code" }).click();
  await page.getByText("Enter the 6-digit code sent to").waitFor();
  await page.waitForFunction(() => document.activeElement?.getAttribute("autocomplete") === "one-time-code");
  const line = stack.logLines.findLast((l) => l.startsWith(`sign-in code for ${MOBILE}: `));
  await page.keyboard.type(line.split(": ")[1]);
  await page.getByRole("button", { name: "Verify & continue" }).click();
  await page.waitForURL(/\/referral$/);
  await page.getByRole("button", { name: "Skip for now" }).click();
  await page.waitForURL((url) => url.pathname === "/");
}

describe("onboarding tour", () => {
  it("starts once for a new member, walks its nine steps and starts again only when asked", async () => {
    await stack.control("POST", "/reset");
    const context = await stack.browser.newContext({ viewport: { width: 1400, height: 900 } });
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (e) => problems.push(String(e)));
    await signUp(page);
    const card = page.getByRole("dialog", { name: "Step 1 — Create a workspace" });
    await card.waitFor();
    // The spotlight sits over the workspace switcher.
    const target = await page.locator('[data-tour="workspace-switcher"]').boundingBox();
    const box = await card.boundingBox();
    assert.ok(box.y > target.y + target.height, "the card is below its target");
    await page.screenshot({ path: "tests/e2e/artifacts/onboarding-tour-step1-light.png" });

    const titles = ["Step 1 — Create a workspace"];
    for (let step = 2; step <= 9; step++) {
      await page.getByRole("button", { name: `Next → (${step - 1}/9)` }).click();
      titles.push(await page.getByRole("dialog").getByRole("heading").innerText());
    }
    assert.deepEqual(titles.slice(-3), ["Auto request", "Live sync status", "Account & settings"]);
    // A click on the dimmed screen leaves the tour open.
    await page.mouse.click(700, 850);
    await page.getByRole("dialog", { name: "Account & settings" }).waitFor();
    await page.getByRole("button", { name: "Finish (9/9)" }).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
    assert.deepEqual(
      await page.evaluate(() => [localStorage.getItem("kobu_tour_completed"), localStorage.getItem("kobu_pending_tour")]),
      ["1", null],
    );

    await page.reload();
    await page.getByText("No workspace selected").first().waitFor();
    await page.waitForTimeout(1200);
    assert.equal(await page.getByRole("dialog").count(), 0, "the tour does not open by itself again");
    await page.evaluate(() => window.dispatchEvent(new Event("kobu-open-onboarding-tour")));
    await card.waitFor();
    await page.getByRole("button", { name: "Skip tour" }).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
    assert.deepEqual(problems, []);
    await context.close();
  });
});
