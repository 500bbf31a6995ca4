import { useCallback, useEffect, useRef } from "react";
import type { SplitDirection } from "./response_placement";

/**
 * Pointer drag of a divider: `onMove` gets the movement along the axis since
 * pointer-down. The document shows the resize cursor and allows no text selection
 * while the drag lasts; listeners live on the document only for that time.
 */
export function useDividerDrag(direction: SplitDirection, onStart: () => void, onMove: (delta: number) => void) {
  const end = useRef<(() => void) | null>(null);
  const latest = useRef({ onStart, onMove });
  latest.current = { onStart, onMove };

  useEffect(() => () => end.current?.(), []);

  return useCallback(
    (event: React.PointerEvent) => {
      event.preventDefault();
      end.current?.();
      const horizontal = direction === "horizontal";
      const origin = horizontal ? event.clientX : event.clientY;
      latest.current.onStart();
      const root = document.documentElement.style;
      const body = document.body.style;
      const saved = { cursor: body.cursor, userSelect: body.userSelect, rootCursor: root.cursor };
      body.cursor = root.cursor = horizontal ? "col-resize" : "row-resize";
      body.userSelect = "none";
      const move = (e: PointerEvent) => latest.current.onMove((horizontal ? e.clientX : e.clientY) - origin);
      const stop = () => {
        document.removeEventListener("pointermove", move);
        document.removeEventListener("pointerup", stop);
        document.removeEventListener("pointercancel", stop);
        body.cursor = saved.cursor;
        root.cursor = saved.rootCursor;
        body.userSelect = saved.userSelect;
        end.current = null;
      };
      document.addEventListener("pointermove", move);
      document.addEventListener("pointerup", stop);
      document.addEventListener("pointercancel", stop);
      end.current = stop;
    },
    [direction],
  );
}
