// Signing in with a mobile number and the one-time code, in Chromium against the
// stand-in: the session survives a reload, and a refused session ends exactly once.

import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { useBrowserStack } from "./lib/browser_harness.mjs";

const stack = useBrowserStack({ resetEachTest: true });

function loggedCode(mobile) {
  const prefix = `sign-in code for ${mobile}: `;
  const line = stack.logLines.findLast((l) => l.startsWith(prefix));
  assert.ok(line, `the stand-in logged a code for ${mobile}`);
  return line.slice(prefix.length);
}

async function signIn(page, mobile) {
  await page.goto(`${stack.appUrl}/`);
  await page.waitForURL(/\/login$/);
  await page.getByPlaceholder("Phone number").fill(mobile);
  await page.getByRole("button", { name: "Send verification code" }).click();
  await page.getByText("Enter the 6-digit code sent to").waitFor();
  // The code input has the focus once the step shows.
  await page.waitForFunction(() => document.activeElement?.getAttribute("autocomplete") === "one-time-code");
  await page.keyboard.type(loggedCode(mobile));
  await page.getByRole("button", { name: "Verify & continue" }).click();
}

const storedSession = (page) => page.evaluate(() => sessionStorage.getItem("kobu-credential:memberSession"));

describe("sign-in", () => {
  it("signs a member in, keeps the session across a reload, and ends it once on a refusal", async () => {
    await stack.control("POST", "/seed", { users: [{ mobile: "09121234567", name: "Ana" }] });
    const context = await stack.browser.newContext();
    const page = await context.newPage();
    await signIn(page, "09121234567");
    await page.waitForURL(`${stack.appUrl}/`);
    await page.getByText("Welcome back.").waitFor();
    const session = JSON.parse(await storedSession(page));
    assert.match(session.member_token, /^[0-9a-f]{48}$/);

    await page.reload();
    await page.waitForLoadState("networkidle");
    assert.equal(new URL(page.url()).pathname, "/");
    const calls = await stack.control("GET", "/calls");
    const afterReload = calls.filter((c) => c.path !== "/login");
    assert.ok(afterReload.length > 0, "the reloaded screen called the service");
    assert.ok(afterReload.every((c) => c.bearer), "with the stored bearer token");

    await stack.control("POST", "/fail-next", { status: 401, times: 20 });
    await page.reload();
    await page.getByText("Your session has ended").waitFor();
    await page.waitForTimeout(500);
    assert.equal(await page.getByText("Your session has ended").count(), 1);
    assert.equal(await storedSession(page), null);

    await page.keyboard.press("Escape");
    assert.equal(await page.getByRole("dialog").count(), 1, "Escape does not dismiss the dialog");
    await page.getByRole("button", { name: "Sign in again" }).click();
    await page.waitForURL(/\/login$/);
    await page.getByPlaceholder("Phone number").waitFor();
    await page.getByText("Your session has ended").waitFor({ state: "detached" });
    await context.close();
  });

  it("sends a new member to the referral step without a way back to the code", async () => {
    const context = await stack.browser.newContext();
    const page = await context.newPage();
    await signIn(page, "09127654321");
    await page.waitForURL(/\/referral$/);
    assert.equal(await page.evaluate(() => localStorage.getItem("kobu_pending_referral")), "1");
    await page.goBack();
    assert.notEqual(new URL(page.url()).pathname, "/referral");
    assert.equal(await page.getByText("Enter the 6-digit code sent to").count(), 0);
    await context.close();
  });

  it("shows the service's refusal of a wrong code under the input", async () => {
    const context = await stack.browser.newContext();
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/login`);
    await page.getByPlaceholder("Phone number").fill("09120000009");
    await page.keyboard.press("Enter");
    await page.getByText("Enter the 6-digit code sent to").waitFor();
    const code = loggedCode("09120000009");
    const wrong = code === "000000" ? "111111" : "000000";
    await page.waitForFunction(() => document.activeElement?.getAttribute("autocomplete") === "one-time-code");
    await page.keyboard.type(wrong);
    await page.keyboard.press("Enter");
    await page.locator("p.text-danger", { hasText: "The code is invalid or has expired." }).waitFor();
    assert.equal(await storedSession(page), null);
    assert.match(new URL(page.url()).pathname, /\/login$/);
    await context.close();
  });

  it("goes straight to the workspace screen when a session is stored, and drops an unusable one", async () => {
    const seeded = await stack.control("POST", "/seed", { users: [{ mobile: "09125550000", token: "tok-kept" }] });
    assert.equal(seeded.data.users[0].token, "tok-kept");
    const context = await stack.browser.newContext();
    await context.addInitScript(() => {
      if (sessionStorage.getItem("case")) return;
      sessionStorage.setItem("case", "1");
      sessionStorage.setItem("kobu-credential:memberSession", "{not json");
    });
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/`);
    await page.waitForURL(/\/login$/);
    assert.equal(await storedSession(page), null, "the unusable entry was removed");

    await page.evaluate(() => sessionStorage.setItem("kobu-credential:memberSession", JSON.stringify({ member_token: "tok-kept" })));
    await page.goto(`${stack.appUrl}/login`);
    await page.waitForURL(`${stack.appUrl}/`);
    await context.close();
  });
});
