// The overlay's step and the measured place of its target, followed on resize and scroll.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { placeCard, SPOT_PADDING, type Placement, type Rect } from "./tour_position";

export type TourStatus = "running" | "finished" | "skipped";

function targetRect(selector: string): Rect | null {
  const element = document.querySelector(selector);
  if (!element) return null;
  const r = element.getBoundingClientRect();
  // A hidden element (no box) counts as missing: the card is shown centred instead.
  if (r.width === 0 && r.height === 0) return null;
  return { top: r.top, left: r.left, width: r.width, height: r.height };
}

export function useTourOverlay(selectors: readonly string[], onStatus: (status: TourStatus) => void) {
  const [index, setIndex] = useState(0);
  const [spot, setSpot] = useState<Rect | null>(null);
  const [placement, setPlacement] = useState<Placement | null>(null);
  const cardRef = useRef<HTMLDivElement | null>(null);
  const primaryRef = useRef<HTMLButtonElement | null>(null);
  const selector = selectors[index];
  const isLast = index === selectors.length - 1;

  const measure = useCallback(() => {
    const rect = targetRect(selector);
    const card = cardRef.current?.getBoundingClientRect();
    const size = { width: card?.width || 320, height: card?.height || 160 };
    setSpot(rect);
    setPlacement(placeCard(rect, size, { width: window.innerWidth, height: window.innerHeight }));
  }, [selector]);

  useLayoutEffect(() => {
    document.querySelector(selector)?.scrollIntoView?.({ block: "nearest", inline: "nearest" });
    measure();
    primaryRef.current?.focus();
  }, [selector, measure]);

  useEffect(() => {
    window.addEventListener("resize", measure);
    window.addEventListener("scroll", measure, true);
    return () => {
      window.removeEventListener("resize", measure);
      window.removeEventListener("scroll", measure, true);
    };
  }, [measure]);

  useEffect(() => onStatus("running"), [index, onStatus]);

  const next = () => (isLast ? onStatus("finished") : setIndex((i) => i + 1));
  const back = () => setIndex((i) => Math.max(0, i - 1));
  const skip = () => onStatus("skipped");

  const padded = spot && {
    top: spot.top - SPOT_PADDING,
    left: spot.left - SPOT_PADDING,
    width: spot.width + 2 * SPOT_PADDING,
    height: spot.height + 2 * SPOT_PADDING,
  };
  return { index, isLast, spot: padded, placement, cardRef, primaryRef, next, back, skip };
}
