import { describe, expect, it } from "vitest";
import { codeEditorBase } from "./code_editor_loader";

describe("codeEditorBase", () => {
  it.each([
    ["the built-in copy beside the page", "", "kobu://app/index.html", "kobu://app/monaco/vs"],
    ["the built-in copy under a served folder", "", "http://127.0.0.1:4173/app/", "http://127.0.0.1:4173/app/monaco/vs"],
    ["a relative setting", "./editor/vs/", "kobu://app/index.html", "kobu://app/editor/vs"],
    ["an absolute setting on the page's host", "http://127.0.0.1:4173/x/vs", "http://127.0.0.1:4173/", "http://127.0.0.1:4173/x/vs"],
    ["a remote host is refused", "https://cdn.example.com/npm/monaco-editor/min/vs", "kobu://app/index.html", "kobu://app/monaco/vs"],
    ["another port is another host", "http://127.0.0.1:9999/vs", "http://127.0.0.1:4173/", "http://127.0.0.1:4173/monaco/vs"],
    ["a scheme-relative remote address is refused", "//cdn.example.com/vs", "http://127.0.0.1:4173/", "http://127.0.0.1:4173/monaco/vs"],
  ])("%s", (_name, setting, page, expected) => {
    expect(codeEditorBase(setting, page)).toBe(expected);
  });
});
