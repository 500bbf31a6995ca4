// The front end in Chromium against `vite preview` and the cloud-service stand-in.

import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { sessionInitScript, useBrowserStack } from "./lib/browser_harness.mjs";

const stack = useBrowserStack({ resetEachTest: true });

describe("front end in a browser", () => {
  it("paints its first frame in the saved theme", async () => {
    const context = await stack.browser.newContext({ colorScheme: "light" });
    await context.addInitScript(() => {
      localStorage.setItem("kobu-theme", "dark");
      window.__classChanges = [];
      new MutationObserver(() => {
        const root = document.documentElement;
        window.__classChanges.push({ t: performance.now(), dark: root?.classList.contains("dark") ?? false });
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ["class"] });
    });
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/login`);
    await page.waitForFunction(() => performance.getEntriesByType("paint").length > 0);
    const seen = await page.evaluate(() => ({
      changes: window.__classChanges,
      firstPaint: performance.getEntriesByType("paint").find((e) => e.name === "first-paint")?.startTime,
      background: getComputedStyle(document.body).backgroundColor,
    }));
    const firstDark = seen.changes.find((c) => c.dark);
    assert.ok(firstDark, "the dark class was applied");
    assert.ok(seen.firstPaint !== undefined, "a first paint was recorded");
    assert.ok(firstDark.t <= seen.firstPaint, `dark at ${firstDark.t} ms, first paint at ${seen.firstPaint} ms`);
    assert.equal(seen.background, "rgb(9, 9, 11)");
    await context.close();
  });

  it("keeps the theme choice and the settings record across a reload", async () => {
    const context = await stack.browser.newContext({ colorScheme: "light" });
    await context.addInitScript(() => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem(
        "kobu-app-settings",
        JSON.stringify({
          state: { useSystemProxy: true, customProxyUrl: "http://al:pw@proxy.test:3128", logTimezone: "Asia/Tokyo" },
          version: 3,
        }),
      );
    });
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/`);
    await page.waitForURL(/\/login$/);
    await page.getByRole("button", { name: /^Theme: / }).click();
    await page.getByRole("menuitemradio", { name: "Dark" }).click();
    await page.waitForFunction(() => document.documentElement.classList.contains("dark"));

    await page.reload();
    await page.getByRole("button", { name: "Theme: Dark (dark)" }).waitFor();
    const stored = await page.evaluate(() => ({
      settings: JSON.parse(localStorage.getItem("kobu-app-settings")),
      password: sessionStorage.getItem("kobu-credential:customProxyPassword"),
      dark: document.documentElement.classList.contains("dark"),
    }));
    assert.equal(stored.dark, true);
    assert.deepEqual(stored.settings, {
      state: {
        useSystemProxyForRequests: true,
        useSystemProxyForApp: false,
        customProxyUrl: "http://proxy.test:3128",
        customProxyUsername: "al",
        logTimezone: "Asia/Tokyo",
        mcpEnabled: false,
      },
      version: 4,
    });
    assert.equal(stored.password, "pw");
    await context.close();
  });

  it("switches the whole palette with the dark class and draws the hand-written classes", async () => {
    const context = await stack.browser.newContext({ colorScheme: "light" });
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/login`);
    await page.getByText("Sign in to your account").waitFor();
    const read = (dark) =>
      page.evaluate((dark) => {
        const root = document.documentElement;
        root.classList.toggle("dark", dark);
        const style = getComputedStyle(root);
        const names = ["--pm-bg", "--pm-bg-2", "--pm-panel", "--pm-border", "--pm-text", "--pm-success", "--pm-danger", "--pm-code-bg"];
        const vars = Object.fromEntries(names.map((n) => [n, style.getPropertyValue(n).trim()]));
        const host = document.createElement("div");
        host.innerHTML =
          '<div class="pm-tree-row" data-active="true" data-drop-over="true">row</div>' +
          '<span class="pm-realtime-chip pm-realtime-chip--broken"><span class="pm-realtime-chip__label">' +
          "a very long connection status label".repeat(3) +
          "</span></span>";
        document.body.append(host);
        const row = getComputedStyle(host.children[0]);
        const chip = host.children[1];
        const label = getComputedStyle(chip.firstElementChild);
        const result = {
          vars,
          rowOutline: row.outlineStyle,
          chipMaxWidth: getComputedStyle(chip).maxWidth,
          chipWidth: chip.getBoundingClientRect().width,
          labelEllipsis: label.textOverflow,
        };
        host.remove();
        return result;
      }, dark);
    const dark = await read(true);
    const light = await read(false);
    assert.deepEqual(dark.vars, {
      "--pm-bg": "#1c1c1c",
      "--pm-bg-2": "#212121",
      "--pm-panel": "#2d2d2d",
      "--pm-border": "#3a3a3a",
      "--pm-text": "#ededed",
      "--pm-success": "#6bbf59",
      "--pm-danger": "#ef5b5b",
      "--pm-code-bg": "#1a1a1a",
    });
    assert.deepEqual(light.vars, {
      "--pm-bg": "#f0f0f0",
      "--pm-bg-2": "#fafafa",
      "--pm-panel": "#fff",
      "--pm-border": "#e0e0e0",
      "--pm-text": "#1a1a1a",
      "--pm-success": "#3d8f2f",
      "--pm-danger": "#d13b3b",
      "--pm-code-bg": "#f3f4f6",
    });
    assert.equal(dark.rowOutline, "dashed", "an active drop target shows the drop look");
    assert.equal(dark.chipMaxWidth, "128px");
    assert.ok(dark.chipWidth <= 128.5, `chip is ${dark.chipWidth}px wide`);
    assert.equal(dark.labelEllipsis, "ellipsis");
    await context.close();
  });

  it("ends the session once when the service refuses every call with 401", async () => {
    await stack.control("POST", "/seed", { users: [{ mobile: "09120000001", name: "Sam", token: "tok-401" }] });
    await stack.control("POST", "/fail-next", { status: 401, times: 50 });
    const context = await stack.browser.newContext();
    await context.addInitScript(sessionInitScript("tok-401"));
    await context.addInitScript(() => {
      document.cookie = "sid=1; path=/";
      window.__expiries = 0;
      const descriptor = Object.getOwnPropertyDescriptor(Document.prototype, "cookie");
      Object.defineProperty(document, "cookie", {
        configurable: true,
        get: () => descriptor.get.call(document),
        set: (value) => {
          if (String(value).startsWith("sid=;expires=")) window.__expiries += 1;
          descriptor.set.call(document, value);
        },
      });
    });
    const page = await context.newPage();
    await page.goto(`${stack.appUrl}/`);
    await page.getByText("Your session has ended").waitFor();
    await page.waitForTimeout(500);

    const calls = await stack.control("GET", "/calls");
    assert.ok(calls.length >= 2, `several calls were refused together (${calls.length})`);
    assert.ok(calls.every((c) => c.bearer), "every call carried the bearer token");
    const after = await page.evaluate(() => ({
      expiries: window.__expiries,
      session: sessionStorage.getItem("kobu-credential:memberSession"),
      dialogs: document.querySelectorAll('[role="dialog"]').length,
      path: location.pathname,
    }));
    assert.deepEqual(after, { expiries: 3, session: null, dialogs: 1, path: "/" });
    await context.close();
  });
});
