// The fixed layer under (or over) a variable input: suggestions while a name is typed,
// the "Add new variable" row, or the panel of the placeholder under the pointer.
import { useEffect, useLayoutEffect, useState, type ReactNode, type RefObject } from "react";
import { createPortal } from "react-dom";
import { popoverPlace, type PopoverPlace } from "./variable_text";

const ANIMATION_MS = 180;

type VariablePopoverProps = {
  visible: boolean;
  anchorRef: RefObject<HTMLElement | null>;
  popoverRef: RefObject<HTMLDivElement | null>;
  /** Anything whose change moves the layer (text, caret, suggestion count, placeholder). */
  placeKey: string;
  onMouseEnter: () => void;
  onMouseLeave: (e: React.MouseEvent) => void;
  onFocus: () => void;
  onBlur: (e: React.FocusEvent) => void;
  children: ReactNode;
};

export function VariablePopover(props: VariablePopoverProps) {
  const { visible, anchorRef, popoverRef, placeKey } = props;
  const [mounted, setMounted] = useState(visible);
  const [shown, setShown] = useState(false);
  const [place, setPlace] = useState<PopoverPlace | null>(null);

  useEffect(() => {
    if (visible) {
      setMounted(true);
      const frame = requestAnimationFrame(() => setShown(true));
      return () => cancelAnimationFrame(frame);
    }
    setShown(false);
    const timer = window.setTimeout(() => setMounted(false), ANIMATION_MS);
    return () => window.clearTimeout(timer);
  }, [visible]);

  useLayoutEffect(() => {
    if (!visible) return;
    const measure = () => {
      const anchor = anchorRef.current;
      if (!anchor) return;
      const r = anchor.getBoundingClientRect();
      setPlace(popoverPlace(r, { width: window.innerWidth, height: window.innerHeight }));
    };
    measure();
    window.addEventListener("scroll", measure, true);
    window.addEventListener("resize", measure);
    return () => {
      window.removeEventListener("scroll", measure, true);
      window.removeEventListener("resize", measure);
    };
  }, [visible, placeKey, anchorRef]);

  if (!mounted) return null;
  return createPortal(
    <div
      ref={popoverRef}
      className="pm-var-popover fixed overflow-hidden rounded-md border border-pm-border bg-pm-panel text-xs text-pm-text shadow-lg"
      data-shown={shown ? "true" : "false"}
      style={{ top: place?.top ?? 0, left: place?.left ?? 0, width: place?.width ?? 280, zIndex: 9999 }}
      onContextMenu={(e) => e.preventDefault()}
      onMouseEnter={props.onMouseEnter}
      onMouseLeave={props.onMouseLeave}
      onFocus={props.onFocus}
      onBlur={props.onBlur}
    >
      {props.children}
    </div>,
    document.body,
  );
}
