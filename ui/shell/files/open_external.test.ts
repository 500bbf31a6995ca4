import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { openExternal } from "./open_external";

const shell = vi.hoisted(() => ({ desktop: true, openUrl: vi.fn(), setFocusable: vi.fn() }));
vi.mock("../desktop", async (original) => ({
  ...(await original<typeof import("../desktop")>()),
  get isDesktop() {
    return shell.desktop;
  },
  openUrl: shell.openUrl,
  setFocusable: shell.setFocusable,
}));

beforeEach(() => {
  vi.useFakeTimers();
  shell.desktop = true;
  shell.openUrl.mockReset().mockResolvedValue(undefined);
  shell.setFocusable.mockReset().mockResolvedValue(undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("openExternal", () => {
  it("in a browser opens a new context without opener or referrer", async () => {
    shell.desktop = false;
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openExternal("https://docs.test/a");
    expect(open).toHaveBeenCalledWith("https://docs.test/a", "_blank", "noopener,noreferrer");
    expect(shell.openUrl).not.toHaveBeenCalled();
  });

  it("in the desktop shell keeps the window unfocusable for 1.5 s around the hand-over", async () => {
    await openExternal("https://docs.test/a");
    expect(shell.setFocusable.mock.calls).toEqual([[false]]);
    expect(shell.openUrl).toHaveBeenCalledWith("https://docs.test/a");
    await vi.advanceTimersByTimeAsync(1499);
    expect(shell.setFocusable.mock.calls).toEqual([[false]]);
    await vi.advanceTimersByTimeAsync(1);
    expect(shell.setFocusable.mock.calls).toEqual([[false], [true]]);
  });

  it("schedules nothing when the window may not change its focusability", async () => {
    shell.setFocusable.mockRejectedValue("Command window.set_focusable not allowed by ACL");
    await openExternal("https://docs.test/a");
    expect(shell.openUrl).toHaveBeenCalledWith("https://docs.test/a");
    await vi.advanceTimersByTimeAsync(5000);
    expect(shell.setFocusable).toHaveBeenCalledTimes(1);
  });

  it("rejects when the shell cannot open the address", async () => {
    shell.openUrl.mockRejectedValue("Not allowed to open url file:///etc/passwd");
    await expect(openExternal("file:///etc/passwd")).rejects.toBe("Not allowed to open url file:///etc/passwd");
  });
});
