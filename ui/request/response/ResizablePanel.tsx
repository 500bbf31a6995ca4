import { type ReactNode, useRef } from "react";
import type { SplitDirection } from "./response_placement";
import { SplitDivider } from "./SplitDivider";
import { useDividerDrag } from "./useDividerDrag";
import { usePersistedSize } from "./usePersistedSize";

export type ResizablePanelProps = {
  children: ReactNode;
  className?: string;
  direction: SplitDirection;
  edge?: "end" | "start";
  defaultSize: number;
  minSize: number;
  maxSize: number;
  storageKey: string;
};

/** One panel with a draggable edge; its size is stored at every move. */
export function ResizablePanel({ children, className, direction, edge = "end", defaultSize, minSize, maxSize, storageKey }: ResizablePanelProps) {
  const [size, setSize] = usePersistedSize(storageKey, defaultSize, minSize, maxSize);
  const container = useRef<HTMLDivElement>(null);
  const start = useRef({ size, sign: 1 });
  const horizontal = direction === "horizontal";
  const onPointerDown = useDividerDrag(
    direction,
    () => {
      const rtl = horizontal && container.current ? getComputedStyle(container.current).direction === "rtl" : false;
      start.current = { size, sign: (edge === "end" ? 1 : -1) * (rtl ? -1 : 1) };
    },
    (delta) => setSize(start.current.size + start.current.sign * delta),
  );
  const panel = (
    <div className={`shrink-0 overflow-hidden ${className ?? ""}`} style={horizontal ? { width: size } : { height: size }}>
      {children}
    </div>
  );
  const divider = <SplitDivider direction={direction} onPointerDown={onPointerDown} />;
  return (
    <div ref={container} className={`flex shrink-0 ${horizontal ? "h-full flex-row" : "w-full flex-col"}`}>
      {edge === "end" ? panel : divider}
      {edge === "end" ? divider : panel}
    </div>
  );
}
