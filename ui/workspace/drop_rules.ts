// Where a dragged tree item may land. Projects cannot be dragged; example rows accept
// nothing.
import type { Workspace } from "../service/records";
import { isFolderWithin, sameId } from "./tree_helpers";

type IdValue = number | string;

export type TreeDragPayload =
  | { kind: "folder"; folderId: IdValue }
  | { kind: "request"; requestId: IdValue; folderId: IdValue }
  | { kind: "example"; exampleId: IdValue; requestId: IdValue; folderId: IdValue };

export type TreeDropTarget =
  | { kind: "project"; projectId: IdValue }
  | { kind: "folder"; folderId: IdValue }
  | { kind: "request"; requestId: IdValue; folderId: IdValue };

export function isSameFolderReorder(payload: TreeDragPayload, target: TreeDropTarget): boolean {
  return (
    payload.kind === "request" &&
    target.kind === "request" &&
    sameId(payload.folderId, target.folderId) &&
    !sameId(payload.requestId, target.requestId)
  );
}

export function canDropOn(tree: Workspace | null | undefined, payload: TreeDragPayload, target: TreeDropTarget): boolean {
  switch (payload.kind) {
    case "folder":
      if (target.kind === "project") return true;
      // A folder never goes into itself or anywhere below itself.
      return !isFolderWithin(tree, payload.folderId, target.folderId) && !sameId(payload.folderId, target.folderId);
    case "request":
      return target.kind === "folder" && !sameId(target.folderId, payload.folderId);
    case "example":
      return target.kind === "request" && !sameId(target.requestId, payload.requestId);
  }
}
