// What the response-placement button offers for the placement in force.
import { isSidePlacement, type ResponsePlacement } from "../../request/response/response_placement";

export type PlacementToggle = { target: ResponsePlacement; isSide: boolean; label: string };

export function placementToggleFor(placement: string): PlacementToggle {
  return isSidePlacement(placement)
    ? { target: "bottom", isSide: true, label: "Response on the side — switch to below" }
    : { target: "right", isSide: false, label: "Response below — switch to side" };
}
