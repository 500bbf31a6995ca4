import { describe, expect, it } from "vitest";
import { screen } from "@testing-library/react";
import { normaliseEntryPath, runStartup, startApp } from "./startup";
import { applyStoredTheme, THEME_KEY } from "./theme";

describe("start-up", () => {
  it("runs its statements in the fixed order, the theme already applied when rendering", () => {
    localStorage.setItem(THEME_KEY, "dark");
    document.documentElement.className = "";
    const order: string[] = [];
    let darkAtRender = false;
    runStartup({
      initErrorReporting: () => order.push("errors"),
      applyStoredTheme: () => {
        order.push("theme");
        applyStoredTheme();
      },
      installDesktopGuards: () => order.push("guards"),
      installRejectionFilter: () => order.push("rejections"),
      render: () => {
        order.push("render");
        darkAtRender = document.documentElement.classList.contains("dark");
      },
    });
    expect(order).toEqual(["errors", "theme", "guards", "rejections", "render"]);
    expect(darkAtRender).toBe(true);
    localStorage.clear();
  });

  it.each([
    ["/index.html", "?workspace=3", "/?workspace=3"],
    ["/login", "", "/login"],
  ])("maps the window's entry page %s%s to %s", (path, search, want) => {
    window.history.replaceState(null, "", path + search);
    normaliseEntryPath(window.location, window.history);
    expect(window.location.pathname + window.location.search).toBe(want);
  });

  it("starts the real page: saved theme on the root before the first render, the filter in place", async () => {
    localStorage.setItem(THEME_KEY, "dark");
    document.documentElement.className = "";
    window.history.replaceState(null, "", "/index.html");
    const root = document.createElement("div");
    root.id = "root";
    document.body.append(root);
    let darkAtFirstRender: boolean | undefined;
    const observer = new MutationObserver(() => {
      darkAtFirstRender ??= document.documentElement.classList.contains("dark");
    });
    observer.observe(root, { childList: true });

    startApp();
    expect(await screen.findByText("Sign in to your account")).toBeTruthy();
    observer.disconnect();
    expect(darkAtFirstRender).toBe(true);
    expect(window.location.pathname).toBe("/login");

    const rejection = new Event("unhandledrejection", { cancelable: true }) as PromiseRejectionEvent;
    Object.defineProperty(rejection, "reason", { value: "Canceled" });
    window.dispatchEvent(rejection);
    expect(rejection.defaultPrevented).toBe(true);
    localStorage.clear();
  });
});
