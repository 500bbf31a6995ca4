import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge } from "./fake_bridge";

// A fresh module per test: the closing flag lives for the page.
async function load() {
  vi.resetModules();
  return import("./close_app");
}

let warnings: unknown[][];
beforeEach(() => {
  warnings = [];
  vi.spyOn(console, "warn").mockImplementation((...args) => void warnings.push(args));
});
afterEach(() => {
  vi.restoreAllMocks();
  delete window.__KOBU_IPC__;
});

function gate() {
  return { release: vi.fn(), restore: vi.fn() };
}

describe("closeApp", () => {
  it("asks the process to exit with code 0, once however often it is called", async () => {
    const shell = installFakeBridge({ "process.exit": () => new Promise(() => {}) });
    const { closeApp, isClosing } = await load();
    void closeApp();
    void closeApp();
    await closeApp();
    expect(shell.calls).toEqual([{ cmd: "process.exit", args: { code: 0 } }]);
    expect(isClosing()).toBe(true);
  });

  it("after a failed exit lets go of close requests, so the window close takes effect", async () => {
    const shell = installFakeBridge({ "window.close": () => null });
    const { closeApp, isClosing, registerCloseRequestGate } = await load();
    const held = gate();
    held.release.mockImplementation(() => void shell.calls.push({ cmd: "(released)", args: {} }));
    registerCloseRequestGate(held);
    await closeApp();
    expect(shell.commands()).toEqual(["process.exit", "(released)", "window.close"]);
    expect(held.restore).not.toHaveBeenCalled();
    expect(isClosing()).toBe(true);
    expect(warnings).toEqual([
      ["[closeApp] process exit failed, trying window.destroy:", "Command process.exit not allowed by ACL"],
    ]);
  });

  it("when the window close fails too, guards close requests again and clears the flag", async () => {
    const shell = installFakeBridge();
    const { closeApp, isClosing, registerCloseRequestGate } = await load();
    const held = gate();
    registerCloseRequestGate(held);
    await closeApp();
    expect(shell.commands()).toEqual(["process.exit", "window.close"]);
    expect(held.release).toHaveBeenCalledTimes(1);
    expect(held.restore).toHaveBeenCalledTimes(1);
    expect(isClosing()).toBe(false);
    expect(warnings.map((w) => w[0])).toEqual([
      "[closeApp] process exit failed, trying window.destroy:",
      "[closeApp] window.close failed:",
    ]);
    await closeApp();
    expect(shell.commands()).toEqual(["process.exit", "window.close", "process.exit", "window.close"]);
  });
});
