import { useEffect, useMemo, useRef, useState } from "react";
import { ROW_PX, rowWindow } from "./large_text_window";
import type { RowSource } from "./pretty_lines";
import { LoadingLayer } from "./ResponseStateLayers";
import { rowText } from "./text_rows";
import { useTextRows } from "./useTextRows";

type LargeTextViewProps = { text: string; label: string };

/** A read-only text too large for the code editor, from a row index built in the worker. */
export function LargeTextView({ text, label }: LargeTextViewProps) {
  const starts = useTextRows(text);
  const rows = useMemo<RowSource | null>(
    () => (starts ? { rowCount: starts.length, row: (i) => rowText(text, starts, i) } : null),
    [text, starts],
  );
  return <LargeRowsView rows={rows} label={label} />;
}

type LargeRowsViewProps = { rows: RowSource | null; label: string };

/** Rows of a very large text: only the rows in sight are drawn. */
export function LargeRowsView({ rows, label }: LargeRowsViewProps) {
  const box = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [viewport, setViewport] = useState(600);
  useEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setViewport(element.clientHeight || 600));
    observer.observe(element);
    return () => observer.disconnect();
  }, [rows]);
  if (!rows) return <LoadingLayer />;
  const win = rowWindow(rows.rowCount, scrollTop, viewport);
  const shown: string[] = [];
  for (let i = win.first; i < win.first + win.count; i++) shown.push(rows.row(i));
  return (
    <div
      ref={box}
      role="textbox"
      aria-label={label}
      aria-readonly="true"
      aria-multiline="true"
      tabIndex={0}
      data-large-text=""
      className="h-full overflow-auto bg-pm-code-bg font-mono text-[13px] text-pm-text outline-none"
      onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)}
    >
      <div className="relative" style={{ height: win.spacerPx }}>
        <div className="absolute left-0 min-w-max px-3" style={{ top: win.topPx }}>
          {shown.map((row, i) => (
            <div key={win.first + i} className="whitespace-pre" style={{ height: ROW_PX, lineHeight: `${ROW_PX}px` }}>
              {row}
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
