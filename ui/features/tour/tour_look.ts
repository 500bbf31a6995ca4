// Colours and sizes of the tour's card, overlay and spotlight, per resolved theme.
import type { CSSProperties } from "react";
import type { ResolvedTheme } from "../../shell/theme";

export type TourLook = {
  cardBackground: string;
  border: string;
  title: string;
  body: string;
  skip: string;
  primary: string;
  overlay: string;
  shadow: string;
  ringOpacity: number;
};

const primary = "hsl(25 95% 53%)";

export function tourLook(theme: ResolvedTheme): TourLook {
  return theme === "dark"
    ? {
        cardBackground: "hsl(222 28% 10%)",
        border: "hsl(222 20% 18%)",
        title: "hsl(210 40% 94%)",
        body: "hsl(215 20% 55%)",
        skip: "hsl(215 15% 38%)",
        primary,
        overlay: "rgba(4,8,20,0.78)",
        shadow: "0 20px 48px rgba(0,0,0,0.55), 0 0 0 1px rgba(255,255,255,0.04)",
        ringOpacity: 85 / 255,
      }
    : {
        cardBackground: "hsl(0 0% 100%)",
        border: "hsl(220 13% 91%)",
        title: "hsl(222 47% 11%)",
        body: "hsl(215 16% 47%)",
        skip: "hsl(215 14% 62%)",
        primary,
        overlay: "rgba(7,12,28,0.40)",
        shadow: "0 16px 40px rgba(15,23,42,0.18), 0 0 0 1px rgba(0,0,0,0.06)",
        ringOpacity: 136 / 255,
      };
}

export const TOUR_Z_INDEX = 10000;
export const CARD_WIDTH = 320;

/** The inline styles of each part of the overlay. */
export function tourStyles(look: TourLook) {
  const ring = `hsl(25 95% 53% / ${look.ringOpacity.toFixed(3)})`;
  return {
    spotlight: { borderRadius: 10, boxShadow: `0 0 0 2px ${ring}, 0 0 0 9999px ${look.overlay}` },
    backdrop: { background: look.overlay },
    card: {
      width: CARD_WIDTH,
      background: look.cardBackground,
      border: `1px solid ${look.border}`,
      borderRadius: 14,
      padding: "18px 20px 16px",
      boxShadow: look.shadow,
    },
    arrow: { background: look.cardBackground, borderColor: look.border },
    title: { fontSize: 13, fontWeight: 700, letterSpacing: "-0.01em", marginBottom: 6, color: look.title },
    body: { fontSize: 12, lineHeight: 1.7, padding: 0, color: look.body },
    footer: { marginTop: 14, padding: 0 },
    next: {
      background: look.primary,
      borderRadius: 8,
      color: "#fff",
      fontSize: 12,
      fontWeight: 700,
      padding: "6px 14px",
      outline: "none",
    },
    back: { color: look.body, fontSize: 12, marginRight: 6 },
    skip: { color: look.skip, fontSize: 11 },
    close: { color: look.skip, width: 14, height: 14 },
  } satisfies Record<string, CSSProperties>;
}
