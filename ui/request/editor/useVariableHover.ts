// Pointer and focus timing of a variable input's popover: a placeholder under the pointer
// opens its panel after 200 ms, leaving closes after 320 ms unless the pointer or the
// focus comes back first.
import { useEffect, useRef, useState, type FocusEvent, type MouseEvent } from "react";
import { caretAtDistance, placeholderAt, type Placeholder } from "./variable_text";
import type { VariableInputState } from "./useVariableInput";

export const HOVER_MS = 200;
export const CLOSE_MS = 320;

const samePlaceholder = (a: Placeholder | null, b: Placeholder | null) =>
  !!a && !!b && a.name === b.name && a.start === b.start && a.end === b.end;

let measureCanvas: HTMLCanvasElement | null = null;

function textWidth(font: string, text: string): number {
  measureCanvas ??= document.createElement("canvas");
  const context = measureCanvas.getContext("2d");
  if (!context) return text.length * 7;
  context.font = font;
  return context.measureText(text).width;
}

/** The placeholder under the pointer, found by measuring the field's text in its own font. */
function placeholderUnderPointer(input: HTMLInputElement, clientX: number): Placeholder | null {
  const rect = input.getBoundingClientRect();
  const style = getComputedStyle(input);
  const padding = Number.parseFloat(style.paddingLeft) || 0;
  const distance = Math.max(0, clientX - (rect.left + padding) + input.scrollLeft);
  const font = style.font || `${style.fontSize} ${style.fontFamily}`;
  const position = caretAtDistance(input.value, distance, (prefix) => textWidth(font, prefix));
  return placeholderAt(input.value, position);
}

export function useVariableHover(state: VariableInputState, readOnly: boolean, onBlur?: () => void) {
  const containerRef = useRef<HTMLDivElement | null>(null);
  const popoverRef = useRef<HTMLDivElement | null>(null);
  const hoverTimer = useRef<number | undefined>(undefined);
  const closeTimer = useRef<number | undefined>(undefined);
  const pending = useRef<Placeholder | null>(null);
  const under = useRef<Placeholder | null>(null);
  const [hovered, setHovered] = useState<Placeholder | null>(null);

  const cancelHover = () => {
    window.clearTimeout(hoverTimer.current);
    pending.current = null;
  };
  const cancelClose = () => window.clearTimeout(closeTimer.current);
  const scheduleClose = () => {
    cancelClose();
    closeTimer.current = window.setTimeout(() => state.close(), CLOSE_MS);
  };

  const openLater = (placeholder: Placeholder) => {
    window.clearTimeout(hoverTimer.current);
    pending.current = placeholder;
    hoverTimer.current = window.setTimeout(() => {
      pending.current = null;
      if (!samePlaceholder(under.current, placeholder)) return;
      state.setActive(placeholder);
      state.setOpen(true);
    }, HOVER_MS);
  };

  const inside = (node: EventTarget | null, ...roots: (HTMLElement | null)[]) =>
    node instanceof Node && roots.some((root) => root?.contains(node));

  useEffect(
    () => () => {
      window.clearTimeout(hoverTimer.current);
      window.clearTimeout(closeTimer.current);
    },
    [],
  );

  return {
    containerRef,
    popoverRef,
    hovered,
    /** A click that put the caret in a placeholder opens its panel as a hover there would. */
    openFromClick: (placeholder: Placeholder) => {
      under.current = placeholder;
      openLater(placeholder);
    },
    onFieldMouseMove: (e: MouseEvent<HTMLInputElement>) => {
      if (readOnly || state.hoverBlocked() || state.typed !== null) return;
      const found = placeholderUnderPointer(e.currentTarget, e.clientX);
      under.current = found;
      setHovered(found);
      if (!found) {
        cancelHover();
        state.setActive(null);
        return;
      }
      cancelClose();
      if (!samePlaceholder(found, pending.current) && !samePlaceholder(found, state.active)) openLater(found);
    },
    onFieldMouseEnter: cancelClose,
    onFieldMouseLeave: (e: MouseEvent) => {
      under.current = null;
      setHovered(null);
      if (inside(e.relatedTarget, popoverRef.current, containerRef.current)) return;
      cancelHover();
      scheduleClose();
    },
    onPopoverMouseEnter: cancelClose,
    onPopoverMouseLeave: (e: MouseEvent) => {
      if (inside(e.relatedTarget, containerRef.current)) return;
      state.setActive(null);
      scheduleClose();
    },
    onPopoverFocus: cancelClose,
    onPopoverBlur: (e: FocusEvent) => {
      if (!inside(e.relatedTarget, popoverRef.current, containerRef.current)) scheduleClose();
    },
    onFieldBlur: (e: FocusEvent) => {
      if (inside(e.relatedTarget, popoverRef.current, containerRef.current)) return;
      scheduleClose();
      onBlur?.();
    },
    onFieldDoubleClick: () => {
      cancelHover();
      state.close();
    },
  };
}
