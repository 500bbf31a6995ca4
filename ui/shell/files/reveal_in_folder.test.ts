import { beforeEach, describe, expect, it, vi } from "vitest";
import { parentFolder, revealInFolder } from "./reveal_in_folder";

const shell = vi.hoisted(() => ({ desktop: true, reveal: vi.fn(), openPath: vi.fn(), toast: vi.fn() }));
vi.mock("../desktop", async (original) => ({
  ...(await original<typeof import("../desktop")>()),
  get isDesktop() {
    return shell.desktop;
  },
  revealItemInDir: shell.reveal,
  openPath: shell.openPath,
}));
vi.mock("../toasts", () => ({ error: shell.toast, success: vi.fn() }));

beforeEach(() => {
  shell.desktop = true;
  for (const f of [shell.reveal, shell.openPath, shell.toast]) f.mockReset().mockResolvedValue(undefined);
});

describe("parentFolder", () => {
  it.each([
    ["/home/m/Shop-export.json", "/home/m"],
    ["/Shop-export.json", "/"],
    ["C:\\Users\\m\\a.json", "C:\\Users\\m"],
    ["a.json", "a.json"],
  ])("%j → %j", (path, parent) => expect(parentFolder(path)).toBe(parent));
});

describe("revealInFolder", () => {
  it("asks the file manager to show the file", async () => {
    await expect(revealInFolder("/home/m/a.json")).resolves.toBe(true);
    expect(shell.reveal).toHaveBeenCalledWith("/home/m/a.json");
    expect(shell.openPath).not.toHaveBeenCalled();
  });

  it("falls back to opening the file's folder", async () => {
    shell.reveal.mockRejectedValue("org.freedesktop.FileManager1 is not on the bus");
    await expect(revealInFolder("/home/m/a.json")).resolves.toBe(true);
    expect(shell.openPath).toHaveBeenCalledWith("/home/m");
    expect(shell.toast).not.toHaveBeenCalled();
  });

  it.each([
    ["an error object", new Error("No file manager"), "No file manager"],
    ["a refusal text", "No file manager", "Could not open folder"],
  ])("when both fail with %s, tells the user and answers false", async (_kind, first, shown) => {
    shell.reveal.mockRejectedValue(first);
    shell.openPath.mockRejectedValue("Not allowed to open path /home/m");
    await expect(revealInFolder("/home/m/a.json")).resolves.toBe(false);
    expect(shell.toast).toHaveBeenCalledWith(shown);
  });

  it.each([
    ["no path", true, undefined],
    ["an empty path", true, ""],
    ["a plain browser", false, "/home/m/a.json"],
  ])("with %s answers false and says nothing", async (_case, desktop, path) => {
    shell.desktop = desktop;
    await expect(revealInFolder(path)).resolves.toBe(false);
    expect(shell.reveal).not.toHaveBeenCalled();
    expect(shell.toast).not.toHaveBeenCalled();
  });
});
