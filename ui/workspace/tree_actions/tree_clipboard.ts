// The in-app copy buffer of the tree (ids only, never record copies) and the paste
// procedure that turns an entry into service calls.
import { createStore, useStore } from "zustand";
import type { Folder, Workspace } from "../../service/records";
import { findFolder, folderParent, type FolderParent, projectIdOfFolder, sameId, type TreeNodeRef, type TreeSelection } from "../tree_helpers";

export type ClipboardEntry =
  | { kind: "request"; sourceFolderId: number; requestId: number }
  | { kind: "folder"; folderId: number; parent: FolderParent };

export type PasteTarget = { kind: "workspace" } | { kind: "project"; projectId: number } | { kind: "folder"; folderId: number };

type FolderBody = { parent_id: number | null; project_id?: number };

export interface PasteOperations {
  createProject(name: string, color?: string): Promise<number>;
  duplicateRootFolder(projectId: number, folderId: number, body: { parent_id: number | null }): Promise<number>;
  duplicateChildFolder(parentId: number, childId: number, body: { parent_id: number | null }): Promise<number>;
  duplicateRequest(folderId: number, requestId: number, body: { folder_id: number }): Promise<number>;
  moveRootFolder(projectId: number, folderId: number, body: FolderBody): Promise<unknown>;
  moveChildFolder(parentId: number, childId: number, body: FolderBody): Promise<unknown>;
}

export const TreeClipboard = createStore<{ entry: ClipboardEntry | null }>()(() => ({ entry: null }));

export function writeClipboard(entry: ClipboardEntry): void {
  TreeClipboard.setState({ entry });
}

export function readClipboard(): ClipboardEntry | null {
  return TreeClipboard.getState().entry;
}

export function useClipboardEntry(): ClipboardEntry | null {
  return useStore(TreeClipboard, (s) => s.entry);
}

function folderHolding(folders: Folder[], requestId: unknown): number | null {
  for (const folder of folders) {
    if ((folder.requests ?? []).some((r) => sameId(r.id, requestId))) return Number(folder.id);
    const deeper = folderHolding(folder.children ?? [], requestId);
    if (deeper !== null) return deeper;
  }
  return null;
}

/** The entry for a request, naming the folder that really holds it. */
export function requestClipboardEntry(tree: Workspace | null | undefined, requestId: unknown): ClipboardEntry | null {
  for (const project of tree?.projects ?? []) {
    const folderId = folderHolding(project.folders ?? [], requestId);
    if (folderId !== null) return { kind: "request", sourceFolderId: folderId, requestId: Number(requestId) };
  }
  return null;
}

export function folderClipboardEntry(tree: Workspace | null | undefined, folderId: unknown): ClipboardEntry | null {
  const folder = findFolder(tree, folderId);
  const parent = folderParent(tree, folderId);
  return folder && parent ? { kind: "folder", folderId: Number(folder.id), parent } : null;
}

/** Where a paste onto a node lands; the workspace node looks at the selection and the active tab. */
export function pasteTargetOf(
  tree: Workspace | null | undefined,
  node: TreeNodeRef,
  selection: TreeSelection | null | undefined,
  activeTabFolderId: unknown,
): PasteTarget | null {
  switch (node.type) {
    case "folder":
      return { kind: "folder", folderId: Number(node.folderId) };
    case "project":
      return { kind: "project", projectId: Number(node.projectId) };
    case "request":
      return { kind: "folder", folderId: Number(node.folderId) };
    case "example":
      return null;
    case "workspace":
      if (selection?.kind === "folder") return { kind: "folder", folderId: Number(selection.folderId) };
      if (selection?.kind === "project") return { kind: "project", projectId: Number(selection.projectId) };
      if (selection) return { kind: "folder", folderId: Number(selection.folderId) };
      if (activeTabFolderId !== undefined && activeTabFolderId !== null) {
        return { kind: "folder", folderId: Number(activeTabFolderId) };
      }
      return { kind: "workspace" };
  }
}

export const PASTE_REQUEST_NEEDS_FOLDER = "Select a folder to paste a request.";

function copyFolderInto(entry: Extract<ClipboardEntry, { kind: "folder" }>, body: { parent_id: number | null }, ops: PasteOperations) {
  return entry.parent.kind === "project"
    ? ops.duplicateRootFolder(entry.parent.projectId, entry.folderId, body)
    : ops.duplicateChildFolder(entry.parent.folderId, entry.folderId, body);
}

/**
 * Moves the copy into another project, addressed where the duplicate put it: under the
 * folder named by the duplicate's `parent_id`, else at the top of the source project.
 * (Its original's parent would name a folder the copy is not in.)
 */
function moveCopyToProject(
  sourceProject: number,
  copyParent: number | null,
  copyId: number,
  body: FolderBody,
  ops: PasteOperations,
) {
  if (copyParent === null) return ops.moveRootFolder(sourceProject, copyId, body);
  return ops.moveChildFolder(copyParent, copyId, body);
}

/** Runs the steps of a paste; stops at the first failing one (what was made stays). */
export async function pasteClipboard(
  entry: ClipboardEntry,
  target: PasteTarget,
  tree: Workspace | null | undefined,
  ops: PasteOperations,
): Promise<void> {
  if (entry.kind === "request") {
    if (target.kind !== "folder") throw new Error(PASTE_REQUEST_NEEDS_FOLDER);
    await ops.duplicateRequest(entry.sourceFolderId, entry.requestId, { folder_id: target.folderId });
    return;
  }
  const sourceProject = entry.parent.kind === "project" ? entry.parent.projectId : projectIdOfFolder(tree, entry.folderId);
  if (target.kind === "workspace") {
    const name = findFolder(tree, entry.folderId)?.name || "Pasted folder";
    const projectId = await ops.createProject(name);
    const copyId = await copyFolderInto(entry, { parent_id: null }, ops);
    if (sourceProject !== null && !sameId(sourceProject, projectId)) {
      await moveCopyToProject(sourceProject, null, copyId, { parent_id: null, project_id: projectId }, ops);
    }
    return;
  }
  const parentId = target.kind === "folder" ? target.folderId : null;
  const copyId = await copyFolderInto(entry, { parent_id: parentId }, ops);
  const targetProject = target.kind === "project" ? target.projectId : projectIdOfFolder(tree, target.folderId);
  if (targetProject !== null && sourceProject !== null && !sameId(targetProject, sourceProject)) {
    await moveCopyToProject(sourceProject, parentId, copyId, { parent_id: parentId, project_id: targetProject }, ops);
  }
}
