// The tree as a flat list of the rows that are showing, so the sidebar can draw only
// the rows inside its viewport however large the workspace is.
import type { Folder, Project, RequestExample, SavedRequest, Workspace } from "../../service/records";
import { sortByOrder } from "../../service/normalisers";
import type { ExpandedKeys } from "../tree_helpers";

export type SidebarRow =
  | { kind: "project"; key: string; depth: 0; project: Project; color: string; expanded: boolean }
  | { kind: "folder"; key: string; depth: number; folder: Folder; color: string; expanded: boolean }
  | {
      kind: "request";
      key: string;
      depth: number;
      request: SavedRequest;
      folderId: number;
      siblings: number;
      expanded: boolean;
    }
  | { kind: "example"; key: string; depth: number; example: RequestExample; request: SavedRequest; folderId: number }
  | { kind: "placeholder"; key: string; depth: number; text: "no folders yet" | "empty folder" };

export const PROJECT_ROW_HEIGHT = 32;
export const ROW_HEIGHT = 28;

export function rowHeight(row: SidebarRow): number {
  return row.kind === "project" ? PROJECT_ROW_HEIGHT : ROW_HEIGHT;
}

/** The project's colour, trimmed, or the accent colour when it has none. */
export function projectColor(project: Project): string {
  const own = typeof project.color === "string" ? project.color.trim() : "";
  return own === "" ? "var(--pm-orange)" : own;
}

// Sorting a folder's requests is redone only when its request list is a new array.
const sorted = new WeakMap<SavedRequest[], SavedRequest[]>();
function sortedRequests(folder: Folder): SavedRequest[] {
  const list = Array.isArray(folder.requests) ? folder.requests : [];
  let result = sorted.get(list);
  if (!result) {
    result = sortByOrder(list);
    sorted.set(list, result);
  }
  return result;
}

function pushFolder(rows: SidebarRow[], folder: Folder, depth: number, color: string, expanded: ExpandedKeys) {
  const key = `folder:${Number(folder.id)}`;
  const open = expanded[key] === true;
  rows.push({ kind: "folder", key, depth, folder, color, expanded: open });
  if (!open) return;
  const children = Array.isArray(folder.children) ? folder.children : [];
  const requests = sortedRequests(folder);
  if (children.length === 0 && requests.length === 0) {
    rows.push({ kind: "placeholder", key: `${key}:empty`, depth: depth + 1, text: "empty folder" });
    return;
  }
  for (const child of children) pushFolder(rows, child, depth + 1, color, expanded);
  const folderId = Number(folder.id);
  for (const request of requests) {
    const reqKey = `req:${Number(request.id)}`;
    const examples = Array.isArray(request.examples) ? request.examples : [];
    const reqOpen = expanded[reqKey] === true && examples.length > 0;
    rows.push({
      kind: "request",
      key: reqKey,
      depth: depth + 1,
      request,
      folderId,
      siblings: requests.length,
      expanded: reqOpen,
    });
    if (!reqOpen) continue;
    for (const example of examples) {
      rows.push({ kind: "example", key: `example:${Number(example.id)}`, depth: depth + 2, example, request, folderId });
    }
  }
}

export function sidebarRows(tree: Workspace, expanded: ExpandedKeys): SidebarRow[] {
  const rows: SidebarRow[] = [];
  for (const project of tree.projects ?? []) {
    const key = `project:${Number(project.id)}`;
    const open = expanded[key] === true;
    const color = projectColor(project);
    rows.push({ kind: "project", key, depth: 0, project, color, expanded: open });
    if (!open) continue;
    const folders = Array.isArray(project.folders) ? project.folders : [];
    if (folders.length === 0) {
      rows.push({ kind: "placeholder", key: `${key}:empty`, depth: 1, text: "no folders yet" });
      continue;
    }
    for (const folder of folders) pushFolder(rows, folder, 1, color, expanded);
  }
  return rows;
}

/** Start offset of every row, plus the total height as the last entry. */
export function rowOffsets(rows: readonly SidebarRow[]): number[] {
  const offsets = new Array<number>(rows.length + 1);
  let y = 0;
  for (let i = 0; i < rows.length; i++) {
    offsets[i] = y;
    y += rowHeight(rows[i]);
  }
  offsets[rows.length] = y;
  return offsets;
}

/** The rows [start, end) that meet the viewport, widened by `overscan` rows each side. */
export function visibleRange(offsets: readonly number[], scrollTop: number, viewport: number, overscan = 8) {
  const count = offsets.length - 1;
  if (count <= 0) return { start: 0, end: 0 };
  let lo = 0;
  let hi = count - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (offsets[mid] <= scrollTop) lo = mid;
    else hi = mid - 1;
  }
  let end = lo;
  while (end < count && offsets[end] < scrollTop + viewport) end++;
  return { start: Math.max(0, lo - overscan), end: Math.min(count, end + overscan) };
}
