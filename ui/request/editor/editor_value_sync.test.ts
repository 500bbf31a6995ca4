import { describe, expect, it } from "vitest";
import { valueSync } from "./editor_value_sync";

describe("valueSync", () => {
  it.each([
    ["the value pushed last changes nothing", "a", "a", "typed", "none"],
    ["no text at all changes nothing", undefined, "a", "a", "none"],
    ["an echo of what was typed is only remembered", "ab", "a", "ab", "remember"],
    ["a change made elsewhere replaces the text", "{}", "a", "ab", "replace"],
    ["before the editor exists it is remembered for the mount", "x", "a", null, "remember"],
  ])("%s", (_name, value, last, editorText, expected) => {
    expect(valueSync(value, last, editorText)).toBe(expected);
  });
});
