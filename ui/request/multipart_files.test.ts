import { afterEach, describe, expect, it, vi } from "vitest";
import type { BodyFieldRow } from "./editor_request";
import {
  attachRememberedFilePaths,
  carryOverFilePaths,
  fileNameOfPath,
  forgetFilePaths,
  missingFileError,
  pickLocalFile,
  rememberFilePath,
  rememberedFilePath,
} from "./multipart_files";

const row = (over: Partial<BodyFieldRow> = {}): BodyFieldRow => ({
  id: "r",
  key: "doc",
  value: "",
  enabled: true,
  fieldType: "file",
  ...over,
});

afterEach(() => {
  forgetFilePaths();
  delete window.__KOBU_IPC__;
});

describe("fileNameOfPath", () => {
  it.each([
    ["/Users/a/report.pdf", "report.pdf"],
    ["C:\\data\\x.bin", "x.bin"],
    ["/tmp/x/", "/tmp/x/"],
    ["", "file"],
    ["plain.txt", "plain.txt"],
  ])("%s gives %s", (path, name) => expect(fileNameOfPath(path)).toBe(name));
});

describe("file memory", () => {
  it("stores under the request id and trimmed key, and gives the path back to a row of that key", () => {
    rememberFilePath(42, row({ key: " avatar " }), " /home/u/me.png ");
    expect(rememberedFilePath("42", row({ key: "avatar" }))).toBe("/home/u/me.png");
    const [attached] = attachRememberedFilePaths(42, [row({ key: "avatar" })]);
    expect(attached).toMatchObject({ filePath: "/home/u/me.png", value: "me.png" });
  });

  it("keeps a typed value and never changes the rows it is given", () => {
    rememberFilePath(42, row(), "/a/doc.pdf");
    const rows = [row({ value: "  my.pdf " }), row({ id: "t", fieldType: "text", value: "x" })];
    const result = attachRememberedFilePaths(42, rows);
    expect(result[0]).toMatchObject({ filePath: "/a/doc.pdf", value: "my.pdf" });
    expect(result[1]).toBe(rows[1]);
    expect(rows[0].filePath).toBeUndefined();
  });

  it("prefers the row's own path, trimmed, over the memory", () => {
    rememberFilePath(42, row(), "/remembered.txt");
    expect(rememberedFilePath(42, row({ filePath: "  /a/b.txt  " }))).toBe("/a/b.txt");
  });

  it.each([
    ["no request id", null, row()],
    ["a text row", 42, row({ fieldType: "text" })],
    ["a blank key", 42, row({ key: "  " })],
    ["a renamed key", 42, row({ key: "renamed" })],
  ])("finds nothing for %s", (_name, requestId, r) => {
    rememberFilePath(42, row(), "/a/doc.pdf");
    expect(rememberedFilePath(requestId, r)).toBeNull();
    expect(attachRememberedFilePaths(requestId, [r])[0]).toBe(r);
  });

  it("remembers nothing for a blank path or key, and a later pick replaces the earlier one", () => {
    rememberFilePath(1, row({ key: " " }), "/x");
    rememberFilePath(1, row(), "   ");
    expect(rememberedFilePath(1, row())).toBeNull();
    rememberFilePath(1, row(), "/first");
    rememberFilePath(1, row(), "/second");
    expect(rememberedFilePath(1, row())).toBe("/second");
  });
});

describe("carryOverFilePaths", () => {
  it("takes the path of the later of two old rows that share a key", () => {
    const old = [row({ filePath: "/one.pdf" }), row({ filePath: " /two.pdf " }), row({ key: " ", filePath: "/blank" })];
    const [carried, untouched, blank] = carryOverFilePaths(old, [
      row(),
      row({ key: "other" }),
      row({ key: "" }),
    ]);
    expect(carried).toMatchObject({ filePath: "/two.pdf", value: "two.pdf" });
    expect(untouched.filePath).toBeUndefined();
    expect(blank.filePath).toBeUndefined();
  });

  it("leaves new rows that have a path or are text rows alone", () => {
    const old = [row({ filePath: "/old" })];
    const own = row({ filePath: "/own" });
    const text = row({ fieldType: "text" });
    expect(carryOverFilePaths(old, [own, text])).toEqual([own, text]);
  });

  it("ignores old text rows", () => {
    const [r] = carryOverFilePaths([row({ fieldType: "text", filePath: "/t" })], [row()]);
    expect(r.filePath).toBeUndefined();
  });
});

describe("missingFileError", () => {
  it.each([
    ["a disabled row", [row({ enabled: false })], null],
    ["a blank key", [row({ key: " " })], null],
    ["a text row", [row({ fieldType: "text" })], null],
    ["a row with a path", [row({ filePath: "/x" })], null],
    ["the key when the value is empty", [row()], 'Cannot send file "doc"'],
    ["the value when set", [row({ value: " scan.png " })], 'Cannot send file "scan.png"'],
    ["the first missing row", [row({ filePath: "/x" }), row({ key: "b" }), row({ key: "c" })], 'Cannot send file "b"'],
  ])("%s", (_name, rows, start) => {
    const error = missingFileError(rows);
    if (start === null) return expect(error).toBeNull();
    expect(error).toBe(
      `${start}: click Browse and select the file on your computer (only the file name is stored on the server).`,
    );
  });
});

describe("pickLocalFile", () => {
  it("gives null outside the desktop shell without opening anything", async () => {
    expect(await pickLocalFile()).toBeNull();
  });

  it.each([
    ["/home/u/data.csv", { path: "/home/u/data.csv", name: "data.csv" }],
    [null, null],
    [["/a", "/b"], null],
  ])("opens the single-file dialog without options: %j", async (answer, expected) => {
    const invoke = vi.fn(async () => answer);
    window.__KOBU_IPC__ = { invoke, channel: vi.fn(), listen: vi.fn() } as never;
    expect(await pickLocalFile()).toEqual(expected);
    expect(invoke).toHaveBeenCalledWith("dialog.open", {});
  });
});
