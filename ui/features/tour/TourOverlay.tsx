// The tour overlay: the screen dimmed around a highlighted element and a card beside it
// with back, next, skip and close. A click on the dimmed part does nothing.
import { X } from "lucide-react";
import { useId } from "react";
import { createPortal } from "react-dom";
import { tourStyles, TOUR_Z_INDEX, type TourLook } from "./tour_look";
import type { TourStep } from "./tour_steps";
import { useTourOverlay, type TourStatus } from "./useTourOverlay";

export type TourLabels = { back: string; close: string; last: string; next: string; skip: string };

type TourOverlayProps = {
  steps: readonly TourStep[];
  look: TourLook;
  labels: TourLabels;
  onStatus: (status: TourStatus) => void;
};

const keyframes = "@keyframes kobu-tour-in{from{opacity:0;transform:translateY(6px) scale(.98)}to{opacity:1;transform:none}}";

export function TourOverlay({ steps, look, labels, onStatus }: TourOverlayProps) {
  const t = useTourOverlay(
    steps.map((s) => s.target),
    onStatus,
  );
  const titleId = useId();
  const bodyId = useId();
  const styles = tourStyles(look);
  const step = steps[t.index];
  const p = t.placement;
  return createPortal(
    <div style={{ position: "fixed", inset: 0, zIndex: TOUR_Z_INDEX }}>
      <style>{keyframes}</style>
      {t.spot ? (
        <>
          <div aria-hidden data-testid="tour-overlay" style={{ position: "fixed", inset: 0 }} />
          <div
            aria-hidden
            style={{ position: "fixed", pointerEvents: "none", ...t.spot, ...styles.spotlight, transition: "all .2s ease" }}
          />
        </>
      ) : (
        <div aria-hidden data-testid="tour-overlay" style={{ position: "fixed", inset: 0, ...styles.backdrop }} />
      )}
      <div
        key={t.index}
        ref={t.cardRef}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={bodyId}
        onKeyDown={(e) => {
          if (e.key === "ArrowRight") t.next();
          if (e.key === "ArrowLeft") t.back();
        }}
        style={{
          position: "fixed",
          top: p?.top ?? 0,
          left: p?.left ?? 0,
          visibility: p ? "visible" : "hidden",
          animation: "kobu-tour-in .22s ease-out",
          ...styles.card,
        }}
      >
        {p && p.side !== "center" ? (
          <span
            aria-hidden
            style={{
              position: "absolute",
              left: p.arrowLeft - 6,
              width: 12,
              height: 12,
              transform: "rotate(45deg)",
              border: "1px solid",
              ...styles.arrow,
              ...(p.side === "below"
                ? { top: -7, borderRight: "none", borderBottom: "none" }
                : { bottom: -7, borderLeft: "none", borderTop: "none" }),
            }}
          />
        ) : null}
        <button
          type="button"
          aria-label={labels.close}
          onClick={t.skip}
          style={{ position: "absolute", top: 12, right: 12, ...styles.close }}
          className="flex items-center justify-center"
        >
          <X size={14} aria-hidden />
        </button>
        <h2 id={titleId} style={styles.title}>
          {step.title}
        </h2>
        <p id={bodyId} style={styles.body}>
          {step.content}
        </p>
        <div style={styles.footer} className="flex items-center">
          <button type="button" onClick={t.skip} style={styles.skip}>
            {labels.skip}
          </button>
          <span className="ml-auto flex items-center">
            {t.index > 0 ? (
              <button type="button" onClick={t.back} style={styles.back}>
                {labels.back}
              </button>
            ) : null}
            <button type="button" ref={t.primaryRef} onClick={t.next} style={styles.next}>
              {t.isLast ? labels.last : labels.next} ({t.index + 1}/{steps.length})
            </button>
          </span>
        </div>
      </div>
    </div>,
    document.body,
  );
}
