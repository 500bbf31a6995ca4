import { describe, expect, it } from "vitest";
import { sanitizeFileName } from "./file_name";

describe("sanitizeFileName", () => {
  it.each([
    ["Shop-export.json", "Shop-export.json"],
    ["Café API – v2", "Café API – v2"],
    ["../../.bashrc", ".._.._.bashrc"],
    ["a/b\\c", "a_b_c"],
    ["nul\u0000byte", "nul_byte"],
    ["line\nbreak\ttab\u007f\u009b", "line_break_tab__"],
    ["  spaced  ", "spaced"],
    ["..-export.json", "..-export.json"],
  ])("%j becomes %j", (name, expected) => {
    expect(sanitizeFileName(name)).toBe(expected);
  });

  it.each([[""], ["   "], ["."], [".."], ["...."], [" .. "]])("%j falls back to the fixed name", (name) => {
    expect(sanitizeFileName(name)).toBe("untitled");
    expect(sanitizeFileName(name, "export.json")).toBe("export.json");
  });
});
