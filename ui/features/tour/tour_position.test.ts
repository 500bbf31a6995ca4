import { describe, expect, it } from "vitest";
import { placeCard } from "./tour_position";

const card = { width: 320, height: 150 };
const view = { width: 1280, height: 800 };

describe("placeCard", () => {
  it.each([
    ["below a target near the top", { top: 10, left: 600, width: 80, height: 30 }, { side: "below", top: 58, left: 480 }],
    ["above a target near the bottom", { top: 700, left: 600, width: 80, height: 30 }, { side: "above", top: 532, left: 480 }],
    ["inside the window for a target at the right edge", { top: 10, left: 1250, width: 30, height: 30 }, { side: "below", left: 952 }],
    ["centred without a target", null, { side: "center", top: 325, left: 480 }],
    ["at the bottom for a target taller than the window", { top: 0, left: 0, width: 300, height: 800 }, { side: "center", top: 642, left: 8 }],
  ])("%s", (_name, target, expected) => {
    expect(placeCard(target, card, view)).toMatchObject(expected);
  });

  it("points the arrow at the target's middle", () => {
    expect(placeCard({ top: 10, left: 1250, width: 30, height: 30 }, card, view).arrowLeft).toBe(304);
  });
});
