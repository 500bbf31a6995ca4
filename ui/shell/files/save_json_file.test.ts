import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { saveJsonFile } from "./save_json_file";

const shell = vi.hoisted(() => ({ desktop: true, saveDialog: vi.fn(), writeTextFile: vi.fn() }));
vi.mock("../desktop", async (original) => ({
  ...(await original<typeof import("../desktop")>()),
  get isDesktop() {
    return shell.desktop;
  },
  saveDialog: shell.saveDialog,
  writeTextFile: shell.writeTextFile,
}));

const value = { info: { name: "Shop" }, item: [1] };
const text = JSON.stringify(value, null, 2);

beforeEach(() => {
  shell.desktop = true;
  shell.saveDialog.mockReset();
  shell.writeTextFile.mockReset().mockResolvedValue(undefined);
});

describe("saveJsonFile in the desktop shell", () => {
  it.each([
    ["Shop-export", "Shop-export.json"],
    ["Shop-export.json", "Shop-export.json"],
    ["../../etc/cron.d/x", ".._.._etc_cron.d_x.json"],
    ["..", "export.json"],
  ])("suggests %j as %j with one JSON filter", async (name, suggested) => {
    shell.saveDialog.mockResolvedValue(null);
    await saveJsonFile(name, value);
    expect(shell.saveDialog).toHaveBeenCalledWith({
      defaultPath: suggested,
      filters: [{ name: "JSON", extensions: ["json"] }],
    });
  });

  it("writes the indented JSON to the path the user chose, unchanged", async () => {
    shell.saveDialog.mockResolvedValue("/home/m/backups/../my shop.json");
    await expect(saveJsonFile("Shop-export.json", value)).resolves.toEqual({
      status: "saved",
      path: "/home/m/backups/../my shop.json",
    });
    expect(shell.writeTextFile).toHaveBeenCalledWith("/home/m/backups/../my shop.json", text);
  });

  it("reports a cancelled dialog without writing", async () => {
    shell.saveDialog.mockResolvedValue(null);
    await expect(saveJsonFile("Shop-export.json", value)).resolves.toEqual({ status: "cancelled" });
    expect(shell.writeTextFile).not.toHaveBeenCalled();
  });

  it.each([
    ["the dialog", () => shell.saveDialog.mockRejectedValue("Command dialog.save not allowed by ACL")],
    [
      "the write",
      () => {
        shell.saveDialog.mockResolvedValue("/home/m/a.json");
        shell.writeTextFile.mockRejectedValue("forbidden path: /home/m/a.json");
      },
    ],
  ])("passes a failure of %s on", async (_what, arrange) => {
    arrange();
    await expect(saveJsonFile("a.json", value)).rejects.toMatch(/not allowed|forbidden/);
  });
});

describe("saveJsonFile in a browser", () => {
  let clicked: { name: string; href: string }[];
  const originals = { create: URL.createObjectURL, revoke: URL.revokeObjectURL };
  const blobs = new Map<string, Blob>();

  beforeEach(() => {
    shell.desktop = false;
    clicked = [];
    URL.createObjectURL = (blob: Blob) => {
      const url = `blob:test/${blobs.size}`;
      blobs.set(url, blob);
      return url;
    };
    URL.revokeObjectURL = () => {};
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ name: this.download, href: this.href });
    });
  });
  afterEach(() => {
    URL.createObjectURL = originals.create;
    URL.revokeObjectURL = originals.revoke;
    vi.restoreAllMocks();
  });

  it.each([
    ["Shop-export", "Shop-export"],
    ["Shop-export.json", "Shop-export.json"],
    ["a/b", "a_b"],
  ])("downloads %j as %j, JSON typed, without an added ending", async (name, downloaded) => {
    await expect(saveJsonFile(name, value)).resolves.toEqual({ status: "saved", path: downloaded });
    expect(clicked.map((c) => c.name)).toEqual([downloaded]);
    const blob = blobs.get(clicked[0].href)!;
    expect(blob.type).toBe("application/json");
    expect(await blob.text()).toBe(text);
    expect(document.querySelector("a[download]")).toBeNull();
    expect(shell.saveDialog).not.toHaveBeenCalled();
  });
});
