import { describe, expect, it } from "vitest";
import { placementToggleFor } from "./placement_toggle_rules";

describe("placementToggleFor", () => {
  it.each([
    ["bottom", { target: "right", isSide: false, label: "Response below — switch to side" }],
    ["right", { target: "bottom", isSide: true, label: "Response on the side — switch to below" }],
    ["left", { target: "bottom", isSide: true, label: "Response on the side — switch to below" }],
  ])("%s", (placement, toggle) => expect(placementToggleFor(placement)).toEqual(toggle));
});
