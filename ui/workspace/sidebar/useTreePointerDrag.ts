// Pointer drag and drop of tree rows: a press on a handle becomes a drag after 6 px;
// the row under the pointer is highlighted when the drop rules allow it there.
import { useCallback, useEffect, useRef, useState } from "react";
import type { PointerEvent as ReactPointerEvent } from "react";
import type { Workspace } from "../../service/records";
import { canDropOn, isSameFolderReorder, type TreeDragPayload, type TreeDropTarget } from "../drop_rules";
import { findFolder } from "../tree_helpers";
import { reorderIds } from "../../service/normalisers";
import { parseTreeDropKey, treeDropKey } from "./tree_drop_key";

export const DRAG_THRESHOLD_PX = 6;

export type MoveTreeItem = (payload: TreeDragPayload, target: TreeDropTarget) => void;
export type ReorderRequests = (folderId: number, order: number[]) => void;

export function dropKeyAt(x: number, y: number): string | null {
  const stack = typeof document.elementsFromPoint === "function" ? document.elementsFromPoint(x, y) : [];
  for (const element of stack) {
    const row = element.closest("[data-tree-drop]");
    if (row) return row.getAttribute("data-tree-drop");
  }
  return null;
}

/** What a release on `target` does with `payload`, by the drop rules. */
export function dropOutcome(
  tree: Workspace,
  payload: TreeDragPayload,
  target: TreeDropTarget,
  reorderOn: boolean,
): { kind: "reorder"; folderId: number; order: number[] } | { kind: "move" } | null {
  if (isSameFolderReorder(payload, target)) {
    if (!reorderOn || payload.kind !== "request" || target.kind !== "request") return null;
    const folder = findFolder(tree, payload.folderId);
    if (!folder) return null;
    const order = reorderIds(folder.requests ?? [], payload.requestId, target.requestId);
    return order.length < 2 ? null : { kind: "reorder", folderId: Number(folder.id), order };
  }
  return canDropOn(tree, payload, target) ? { kind: "move" } : null;
}

export function useTreePointerDrag(
  tree: Workspace | null | undefined,
  onMove: MoveTreeItem,
  onReorder?: ReorderRequests,
) {
  const [dragging, setDragging] = useState<TreeDragPayload | null>(null);
  const [overKey, setOverKey] = useState<string | null>(null);
  const latest = useRef({ tree, onMove, onReorder });
  latest.current = { tree, onMove, onReorder };
  const cleanup = useRef<(() => void) | null>(null);

  useEffect(() => () => cleanup.current?.(), []);

  const allowedAt = useCallback((payload: TreeDragPayload, key: string | null) => {
    const target = parseTreeDropKey(key);
    const current = latest.current.tree;
    if (!target || !current) return false;
    return isSameFolderReorder(payload, target) || canDropOn(current, payload, target);
  }, []);

  const bindDragSource = useCallback(
    (payload: TreeDragPayload) => (event: ReactPointerEvent) => {
      if (event.button !== 0 || !latest.current.tree) return;
      event.stopPropagation();
      const startX = event.clientX;
      const startY = event.clientY;
      let started = false;
      const onPointerMove = (e: PointerEvent) => {
        if (!started) {
          if (Math.hypot(e.clientX - startX, e.clientY - startY) < DRAG_THRESHOLD_PX) return;
          started = true;
          setDragging(payload);
          document.body.classList.add("pm-tree-dnd-active");
        }
        e.preventDefault();
        const key = dropKeyAt(e.clientX, e.clientY);
        setOverKey(allowedAt(payload, key) ? key : null);
      };
      const finish = (e: PointerEvent) => {
        const key = started ? dropKeyAt(e.clientX, e.clientY) : null;
        remove();
        if (!started) return;
        setOverKey(null);
        setDragging(null);
        const target = parseTreeDropKey(key);
        const { tree: current, onMove: move, onReorder: reorder } = latest.current;
        if (!target || !current) return;
        const outcome = dropOutcome(current, payload, target, reorder !== undefined);
        if (outcome?.kind === "reorder") reorder?.(outcome.folderId, outcome.order);
        else if (outcome?.kind === "move") move(payload, target);
      };
      const remove = () => {
        document.body.classList.remove("pm-tree-dnd-active");
        window.removeEventListener("pointermove", onPointerMove);
        window.removeEventListener("pointerup", finish);
        window.removeEventListener("pointercancel", finish);
        cleanup.current = null;
      };
      cleanup.current?.();
      cleanup.current = remove;
      window.addEventListener("pointermove", onPointerMove);
      window.addEventListener("pointerup", finish);
      window.addEventListener("pointercancel", finish);
    },
    [allowedAt],
  );

  const bindDropTarget = useCallback(
    (target: TreeDropTarget): Record<string, string> => {
      if (!tree) return {};
      const key = treeDropKey(target);
      return { "data-tree-drop": key, "data-drop-over": overKey === key ? "true" : "false" };
    },
    [overKey, tree],
  );

  return { bindDragSource, bindDropTarget, dragging };
}
