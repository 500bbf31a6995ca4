import { afterEach, describe, expect, it, vi } from "vitest";

const shell = vi.hoisted(() => ({
  isDesktop: true,
  dialogAnswer: null as string | null | Error,
  dialogCalls: [] as unknown[],
  writes: [] as [string, string][],
  writeFails: false,
}));
vi.mock("../../shell/desktop", () => ({
  get isDesktop() {
    return shell.isDesktop;
  },
  saveDialog: async (options: unknown) => {
    shell.dialogCalls.push(options);
    if (shell.dialogAnswer instanceof Error) throw shell.dialogAnswer;
    return shell.dialogAnswer;
  },
  writeTextFile: async (path: string, text: string) => {
    if (shell.writeFails) throw "forbidden path: " + path;
    shell.writes.push([path, text]);
  },
}));

const { saveHtmlFile } = await import("./save_html_file");

afterEach(() => {
  shell.dialogCalls.length = 0;
  shell.writes.length = 0;
  shell.writeFails = false;
  shell.isDesktop = true;
});

describe("saveHtmlFile in the desktop shell", () => {
  it.each([
    ["shop-docs.html", "shop-docs.html"],
    ["shop", "shop.html"],
    ["../etc/x-docs.html", ".._etc_x-docs.html"],
  ])("offers %j as %j with an HTML filter and writes to the chosen path", async (name, offered) => {
    shell.dialogAnswer = "/home/u/Documents/chosen.html";
    expect(await saveHtmlFile(name, "<p>x</p>")).toEqual({ status: "saved", path: "/home/u/Documents/chosen.html" });
    expect(shell.dialogCalls).toEqual([{ defaultPath: offered, filters: [{ name: "HTML", extensions: ["html"] }] }]);
    expect(shell.writes).toEqual([["/home/u/Documents/chosen.html", "<p>x</p>"]]);
  });

  it("is cancelled when the dialog gives no path, and writes nothing", async () => {
    shell.dialogAnswer = null;
    expect(await saveHtmlFile("a-docs.html", "x")).toEqual({ status: "cancelled" });
    expect(shell.writes).toEqual([]);
  });

  it("rejects when the dialog or the write fails", async () => {
    shell.dialogAnswer = new Error("dialog broke");
    await expect(saveHtmlFile("a.html", "x")).rejects.toThrow("dialog broke");
    shell.dialogAnswer = "/outside/a.html";
    shell.writeFails = true;
    await expect(saveHtmlFile("a.html", "x")).rejects.toBe("forbidden path: /outside/a.html");
  });
});

it("downloads in a browser under the file name, as text/html", async () => {
  shell.isDesktop = false;
  const blobs: Blob[] = [];
  const create = vi.spyOn(URL, "createObjectURL").mockImplementation((b) => (blobs.push(b as Blob), "blob:x"));
  const revoke = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
  const clicked: string[] = [];
  const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    clicked.push(this.download);
  });
  expect(await saveHtmlFile("shop-docs.html", "<html></html>")).toEqual({ status: "saved", path: "shop-docs.html" });
  expect(clicked).toEqual(["shop-docs.html"]);
  expect(blobs[0].type).toBe("text/html");
  expect(await blobs[0].text()).toBe("<html></html>");
  expect(shell.dialogCalls).toEqual([]);
  create.mockRestore();
  revoke.mockRestore();
  click.mockRestore();
});
