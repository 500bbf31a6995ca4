// The rows of the tree, drawn only where the scrolling viewport shows them.
import { useLayoutEffect, useMemo, useRef, useState } from "react";
import type { TreeDragPayload } from "../drop_rules";
import type { TreeSelection } from "../tree_helpers";
import { rowOffsets, visibleRange, type SidebarRow } from "./sidebar_rows";
import { TreeRow, renameKeyOfRow, type TreeRowHandlers } from "./TreeRow";
import { sameId } from "../tree_helpers";

export type SidebarTreeProps = {
  rows: SidebarRow[];
  selection: TreeSelection | null | undefined;
  renaming: string | null;
  dragging: TreeDragPayload | null;
  dragEnabled: boolean;
  isSavingFolderOrder: ((folderId: number) => boolean) | undefined;
  handlers: TreeRowHandlers;
};

export function isRowSelected(row: SidebarRow, selection: TreeSelection | null | undefined): boolean {
  if (!selection) return false;
  switch (row.kind) {
    case "project":
      return selection.kind === "project" && sameId(selection.projectId, row.project.id);
    case "folder":
      return selection.kind === "folder" && sameId(selection.folderId, row.folder.id);
    case "request":
      return selection.kind === "request" && sameId(selection.requestId, row.request.id);
    case "example":
      return selection.kind === "example" && sameId(selection.exampleId, row.example.id);
    default:
      return false;
  }
}

function isRowDragged(row: SidebarRow, dragging: TreeDragPayload | null): boolean {
  if (!dragging) return false;
  if (row.kind === "folder") return dragging.kind === "folder" && sameId(dragging.folderId, row.folder.id);
  if (row.kind === "request") return dragging.kind === "request" && sameId(dragging.requestId, row.request.id);
  return false;
}

// Rows the viewport is assumed to show before it has been measured (and in jsdom).
const FALLBACK_VIEWPORT = 2000;

export function SidebarTree({ rows, selection, renaming, dragging, dragEnabled, isSavingFolderOrder, handlers }: SidebarTreeProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [viewport, setViewport] = useState(FALLBACK_VIEWPORT);
  const offsets = useMemo(() => rowOffsets(rows), [rows]);
  const { start, end } = visibleRange(offsets, scrollTop, viewport);

  useLayoutEffect(() => {
    const el = scroller.current;
    if (!el) return;
    const measure = () => setViewport(el.clientHeight || FALLBACK_VIEWPORT);
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  return (
    <div
      ref={scroller}
      role="tree"
      aria-label="Collection"
      className="min-h-0 flex-1 overflow-y-auto overflow-x-hidden"
      onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)}
    >
      <div className="relative" style={{ height: offsets[rows.length] }}>
        {rows.slice(start, end).map((row, i) => (
          <TreeRow
            key={row.key}
            row={row}
            top={offsets[start + i]}
            isSelected={isRowSelected(row, selection)}
            isDragging={isRowDragged(row, dragging)}
            isRenaming={renaming !== null && renaming === renameKeyOfRow(row)}
            isSavingOrder={row.kind === "request" && isSavingFolderOrder?.(row.folderId) === true}
            dragEnabled={dragEnabled}
            handlers={handlers}
          />
        ))}
      </div>
    </div>
  );
}
