// The text form of a drop target, written into each row's data-tree-drop attribute.
import type { TreeDropTarget } from "../drop_rules";

export type TreeDropKey = string;

export function treeDropKey(target: TreeDropTarget): TreeDropKey {
  switch (target.kind) {
    case "project":
      return `project:${target.projectId}`;
    case "folder":
      return `folder:${target.folderId}`;
    case "request":
      return `request:${target.requestId}:${target.folderId}`;
  }
}

export function parseTreeDropKey(key: string | null | undefined): TreeDropTarget | null {
  if (!key) return null;
  const parts = key.split(":");
  const named = (n: number) => parts.length === n && parts.slice(1).every((p) => p !== "");
  if (parts[0] === "project" && named(2)) return { kind: "project", projectId: parts[1] };
  if (parts[0] === "folder" && named(2)) return { kind: "folder", folderId: parts[1] };
  if (parts[0] === "request" && named(3)) return { kind: "request", requestId: parts[1], folderId: parts[2] };
  return null;
}
