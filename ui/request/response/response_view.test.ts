import { describe, expect, it } from "vitest";
import { errorCardKind, formatElapsed, formatResponseSize, panelPhase, previewDocument, responseBodyText } from "./response_view";

describe("figures", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.00 KB"],
    [1536, "1.50 KB"],
    [1048575, "1024.00 KB"],
    [1048576, "1.00 MB"],
    [52428800, "50.00 MB"],
  ])("%s bytes read %s", (bytes, text) => {
    expect(formatResponseSize(bytes)).toBe(text);
  });

  it.each([[0, "0.0s"], [2400, "2.4s"], [2449, "2.4s"]])("%s ms elapsed reads %s", (ms, text) => {
    expect(formatElapsed(ms)).toBe(text);
  });
});

describe("responseBodyText", () => {
  it.each([
    ['{"a":[1,2]}', "text/plain", { text: '{\n  "a": [\n    1,\n    2\n  ]\n}', isJson: true }],
    ["", "application/json", { text: "", isJson: false }],
    ["<p>hi</p>", "application/json", { text: "<p>hi</p>", isJson: false }],
  ])("%j of type %s", (body, type, expected) => {
    expect(responseBodyText(body, type)).toEqual(expected);
  });
});

describe("panelPhase", () => {
  const base = { hasResponse: false, errorMessage: null, isSending: false, cancelled: false, isLoadingExample: false };
  it.each([
    [{}, "idle"],
    [{ isSending: true }, "loading"],
    [{ isLoadingExample: true }, "loading"],
    [{ hasResponse: true, isSending: true }, "content"],
    [{ cancelled: true }, "content"],
    [{ errorMessage: "" }, "content"],
  ])("%j is %s", (patch, phase) => {
    expect(panelPhase({ ...base, ...patch })).toBe(phase);
  });
});

describe("errorCardKind", () => {
  it.each([
    ["Environment variable not resolved: {{host}}", "environment"],
    ["the {{token}} is missing", "environment"],
    ["An ENVIRONMENT VARIABLE is off", "environment"],
    ["{{}} is not a placeholder", "network"],
    ["NetworkError: connection refused", "network"],
  ])("%j gives the %s card", (message, kind) => {
    expect(errorCardKind(message)).toBe(kind);
  });
});

describe("previewDocument", () => {
  it("inserts the style block right after the first lower-case <head>", () => {
    const doc = previewDocument("<html><head><title>t</title></head><body>x</body></html>", "dark");
    expect(doc.startsWith("<html><head><style>")).toBe(true);
    expect(doc).toContain("background:#1e1e1e");
    expect(doc).toContain("color-scheme:dark");
  });

  it("wraps a body whose head tag is upper case, and a JSON body, into a new document", () => {
    for (const body of ["<HTML><HEAD></HEAD><BODY>x</BODY></HTML>", '{"a":1}']) {
      const doc = previewDocument(body, "light");
      expect(doc.startsWith("<!DOCTYPE html><html><head><style>")).toBe(true);
      expect(doc.endsWith("</head><body>" + body + "</body></html>")).toBe(true);
      expect(doc).toContain("background:#ffffff");
    }
  });

  it("gives an empty document for an empty body", () => {
    expect(previewDocument("", "dark")).toBe("");
  });
});
