// Where the card goes: below the highlighted element when it fits, else above, else
// centred; always kept inside the window.
export type Rect = { top: number; left: number; width: number; height: number };
export type Placement = { top: number; left: number; side: "below" | "above" | "center"; arrowLeft: number };

export const SPOT_PADDING = 6;
const GAP = 12;
const MARGIN = 8;

export function placeCard(target: Rect | null, card: { width: number; height: number }, view: { width: number; height: number }): Placement {
  const clampLeft = (left: number) => Math.max(MARGIN, Math.min(left, view.width - card.width - MARGIN));
  if (!target) {
    return { top: Math.max(MARGIN, (view.height - card.height) / 2), left: clampLeft((view.width - card.width) / 2), side: "center", arrowLeft: 0 };
  }
  const left = clampLeft(target.left + target.width / 2 - card.width / 2);
  const arrowLeft = Math.max(16, Math.min(card.width - 16, target.left + target.width / 2 - left));
  const below = target.top + target.height + SPOT_PADDING + GAP;
  if (below + card.height <= view.height - MARGIN) return { top: below, left, side: "below", arrowLeft };
  const above = target.top - SPOT_PADDING - GAP - card.height;
  if (above >= MARGIN) return { top: above, left, side: "above", arrowLeft };
  return { top: Math.max(MARGIN, view.height - card.height - MARGIN), left, side: "center", arrowLeft };
}
