import { describe, expect, it } from "vitest";
import { MAX_SPACER_PX, ROW_PX, rowWindow } from "./large_text_window";

describe("rowWindow", () => {
  it("draws the rows under the viewport of a short text", () => {
    expect(rowWindow(100, ROW_PX * 10 + 5, ROW_PX * 5)).toEqual({ spacerPx: 100 * ROW_PX, first: 10, count: 7, topPx: ROW_PX * 10 });
  });

  it("maps the capped scroll range onto every row of a huge text", () => {
    const rows = 5_000_000;
    const viewport = 600;
    expect(rowWindow(rows, 0, viewport).first).toBe(0);
    const end = rowWindow(rows, MAX_SPACER_PX, viewport);
    expect(end.spacerPx).toBe(MAX_SPACER_PX);
    expect(end.first + end.count).toBe(rows);
    const middle = rowWindow(rows, (MAX_SPACER_PX - viewport) / 2, viewport);
    expect(Math.abs(middle.first - rows / 2)).toBeLessThan(100);
  });

  it("never starts past the last row", () => {
    expect(rowWindow(3, 10_000, 600)).toMatchObject({ first: 0, count: 3 });
  });
});
