import { describe, expect, it } from "vitest";
import { rowText, textRowStarts } from "./text_rows";

describe("textRowStarts", () => {
  it.each([
    ["one line", "abc", 10, ["abc"]],
    ["lines", "a\nbb\n\nc", 10, ["a", "bb", "", "c"]],
    ["a trailing line break", "a\n", 10, ["a", ""]],
    ["a long line in rows", "abcdefg\nh", 3, ["abc", "def", "g", "h"]],
  ])("%s", (_label, text, units, rows) => {
    const starts = textRowStarts(text, units);
    expect(Array.from(starts, (_, i) => rowText(text, starts, i))).toEqual(rows);
  });
});
