import { describe, expect, it } from "vitest";
import { sliceBounds } from "./progressive_text";

describe("sliceBounds", () => {
  it.each([
    ["a short text is one slice", "ab\ncd", 100, 100, [5]],
    ["slices end after a line break", "aaaa\nbbbb\ncccc\ndd", 3, 3, [5, 10, 15, 17]],
    ["a text without line breaks stays whole after the first cut", "abcdefgh", 2, 2, [8]],
  ])("%s", (_label, text, first, next, bounds) => {
    expect(sliceBounds(text, first, next)).toEqual(bounds);
  });

  it("joins back to the whole text", () => {
    const text = Array.from({ length: 5000 }, (_, i) => `line ${i}`).join("\n");
    const bounds = sliceBounds(text, 1000, 3000);
    const pieces = bounds.map((end, i) => text.slice(i === 0 ? 0 : bounds[i - 1], end));
    expect(pieces.join("")).toBe(text);
    expect(pieces.slice(0, -1).every((p) => p.endsWith("\n"))).toBe(true);
  });
});
