import { afterEach, describe, expect, it, vi } from "vitest";
import {
  deepClone,
  emptyBodyFieldRow,
  fileNameOf,
  isFormBodyType,
  isHttpMethod,
  methodClassName,
  newEditorRequest,
  newLocalId,
  normalizeMethod,
} from "./editor_request";

describe("method helpers", () => {
  it.each([
    ["post", "POST"],
    ["OPTIONS", "OPTIONS"],
    ["Patch", "PATCH"],
    ["TRACE", "GET"],
    ["", "GET"],
    [undefined, "GET"],
    [42, "GET"],
  ])("normalizeMethod(%j) is %s", (input, expected) => {
    expect(normalizeMethod(input)).toBe(expected);
  });

  it.each([
    ["OPTIONS", true],
    ["post", false],
    ["GET ", false],
    [null, false],
  ])("isHttpMethod(%j) is %s", (input, expected) => {
    expect(isHttpMethod(input)).toBe(expected);
  });

  it.each([
    ["", "pm-method-GET"],
    [undefined, "pm-method-GET"],
    ["patch", "pm-method-PATCH"],
  ])("methodClassName(%j) is %s", (input, expected) => {
    expect(methodClassName(input)).toBe(expected);
  });

  it("knows the row body kinds", () => {
    expect(["multipart", "form_urlencoded", "json", "none"].map(isFormBodyType)).toEqual([true, true, false, false]);
  });
});

describe("newEditorRequest", () => {
  it("starts empty with no authorisation and a fresh id", () => {
    const a = newEditorRequest();
    const b = newEditorRequest();
    expect(a).toMatchObject({
      type: "request",
      name: "New Request",
      method: "GET",
      url: "",
      params: [],
      headers: [],
      body: "",
      bodyFields: [],
      bodyType: "none",
      authType: "none",
      authToken: "",
    });
    expect(a.authUsername).toBeUndefined();
    expect(a.id).not.toBe(b.id);
  });

  it("deepClone copies rows by value", () => {
    const original = newEditorRequest("r", "POST");
    original.params.push({ id: "1", key: "a", value: "1", enabled: true });
    const copy = deepClone(original);
    copy.params[0].value = "changed";
    copy.params.push({ id: "2", key: "b", value: "2", enabled: true });
    expect(original.params).toEqual([{ id: "1", key: "a", value: "1", enabled: true }]);
  });
});

describe("fileNameOf", () => {
  it.each([
    [{ value: "", filePath: "/home/ann/x/report.pdf" }, "report.pdf"],
    [{ value: "", filePath: "C:\\data\\a.csv" }, "a.csv"],
    [{ value: "", filePath: "/home/ann/x/" }, "file"],
    [{ value: "", filePath: "" }, ""],
    [{ value: " ", filePath: "   " }, ""],
    [{ value: "", filePath: "/srv/notes " }, "notes "],
    [{ value: "  shown.txt ", filePath: "/home/ann/other.bin" }, "shown.txt"],
  ])("%j gives %j", (row, expected) => {
    expect(fileNameOf(row)).toBe(expected);
  });
});

describe("local ids and new rows", () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    [0.5, "i"],
    [0.123456789, "4fzzzx"],
    [0, ""],
  ])("the time in base 36 followed by at most six random characters (random %d)", (random, tail) => {
    vi.spyOn(Date, "now").mockReturnValue(1_000_000_000_000);
    vi.spyOn(Math, "random").mockReturnValue(random);
    expect(newLocalId()).toBe("cre66i9s" + tail);
  });

  it("a new body row is an enabled empty text row with its own id", () => {
    const a = emptyBodyFieldRow();
    expect(a).toMatchObject({ key: "", value: "", comment: "", enabled: true, fieldType: "text" });
    expect(a.id).not.toBe(emptyBodyFieldRow().id);
  });
});
