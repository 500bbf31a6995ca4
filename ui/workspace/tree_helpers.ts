// Pure lookups over the cached workspace tree. Ids are compared as numbers so an id
// held as text equals the same id held as a number.
import type { Folder, Project, SavedRequest, Workspace } from "../service/records";

export type TreeSelection =
  | { kind: "project"; projectId: number | string }
  | { kind: "folder"; folderId: number | string }
  | { kind: "request"; requestId: number | string; folderId: number | string }
  | { kind: "example"; exampleId: number | string; requestId: number | string; folderId: number | string };

export type TreeNodeRef =
  | { type: "workspace" }
  | { type: "project"; projectId: number | string }
  | { type: "folder"; folderId: number | string }
  | { type: "request"; requestId: number | string; folderId: number | string }
  | { type: "example"; exampleId: number | string; requestId: number | string; folderId: number | string };

export type FolderParent = { kind: "project"; projectId: number } | { kind: "folder"; folderId: number };

export type DeleteTarget =
  | { kind: "project"; projectId: number; name: string }
  | { kind: "folder"; folderId: number; parent: FolderParent; name: string }
  | { kind: "request"; folderId: number; requestId: number; name: string }
  | { kind: "example"; folderId: number; requestId: number; exampleId: number; name: string };

export type ExpandedKeys = Record<string, true>;

type Tree = Workspace | null | undefined;

export const sameId = (a: unknown, b: unknown) => Number(a) === Number(b);

const projectsOf = (tree: Tree): Project[] => (Array.isArray(tree?.projects) ? tree!.projects : []);
const foldersOf = (p: { folders?: Folder[] } | undefined) => (Array.isArray(p?.folders) ? p!.folders : []);
const childrenOf = (f: Folder) => (Array.isArray(f.children) ? f.children : []);
const requestsOf = (f: Folder) => (Array.isArray(f.requests) ? f.requests : []);

function findRequestIn(folders: Folder[], requestId: unknown): { request: SavedRequest; folderId: number } | null {
  for (const folder of folders) {
    const request = requestsOf(folder).find((r) => sameId(r.id, requestId));
    if (request) return { request, folderId: Number(folder.id) };
    const deeper = findRequestIn(childrenOf(folder), requestId);
    if (deeper) return deeper;
  }
  return null;
}

export function findRequest(tree: Tree, requestId: unknown) {
  for (const project of projectsOf(tree)) {
    const found = findRequestIn(foldersOf(project), requestId);
    if (found) return found;
  }
  return null;
}

function findFolderIn(folders: Folder[], folderId: unknown): Folder | null {
  for (const folder of folders) {
    if (sameId(folder.id, folderId)) return folder;
    const deeper = findFolderIn(childrenOf(folder), folderId);
    if (deeper) return deeper;
  }
  return null;
}

export function findFolder(tree: Tree, folderId: unknown): Folder | null {
  for (const project of projectsOf(tree)) {
    const found = findFolderIn(foldersOf(project), folderId);
    if (found) return found;
  }
  return null;
}

export function findProject(tree: Tree, projectId: unknown): Project | null {
  return projectsOf(tree).find((p) => sameId(p.id, projectId)) ?? null;
}

function parentIn(folders: Folder[], folderId: unknown, parent: FolderParent): FolderParent | null {
  for (const folder of folders) {
    if (sameId(folder.id, folderId)) return parent;
    const deeper = parentIn(childrenOf(folder), folderId, { kind: "folder", folderId: Number(folder.id) });
    if (deeper) return deeper;
  }
  return null;
}

export function folderParent(tree: Tree, folderId: unknown): FolderParent | null {
  for (const project of projectsOf(tree)) {
    const found = parentIn(foldersOf(project), folderId, { kind: "project", projectId: Number(project.id) });
    if (found) return found;
  }
  return null;
}

export function projectIdOfFolder(tree: Tree, folderId: unknown): number | null {
  for (const project of projectsOf(tree)) {
    if (findFolderIn(foldersOf(project), folderId)) return Number(project.id);
  }
  return null;
}

function pathTo(folders: Folder[], folderId: unknown, trail: Folder[]): Folder[] | null {
  for (const folder of folders) {
    const here = [...trail, folder];
    if (sameId(folder.id, folderId)) return here;
    const deeper = pathTo(childrenOf(folder), folderId, here);
    if (deeper) return deeper;
  }
  return null;
}

/** The row keys that must be open for the folder (and the request's examples) to show. */
export function expandedKeysFor(tree: Tree, folderId: unknown, requestId?: unknown): ExpandedKeys {
  const keys: ExpandedKeys = {};
  const projectId = projectIdOfFolder(tree, folderId);
  if (projectId !== null) {
    keys[`project:${projectId}`] = true;
    const path = pathTo(foldersOf(findProject(tree, projectId) ?? undefined), folderId, []) ?? [];
    for (const folder of path) keys[`folder:${Number(folder.id)}`] = true;
  }
  if (requestId !== undefined && requestId !== null) keys[`req:${Number(requestId)}`] = true;
  return keys;
}

export interface TreeContents {
  requestIds: Set<number>;
  folderIds: Set<number>;
}

function collectInto(folder: Folder, into: TreeContents): TreeContents {
  into.folderIds.add(Number(folder.id));
  for (const request of requestsOf(folder)) into.requestIds.add(Number(request.id));
  for (const child of childrenOf(folder)) collectInto(child, into);
  return into;
}

export function collectFolderContents(folder: Folder): TreeContents {
  return collectInto(folder, { requestIds: new Set(), folderIds: new Set() });
}

export function collectProjectContents(tree: Tree, projectId: unknown): TreeContents {
  const into: TreeContents = { requestIds: new Set(), folderIds: new Set() };
  for (const folder of foldersOf(findProject(tree, projectId) ?? undefined)) collectInto(folder, into);
  return into;
}

export function isFolderWithin(tree: Tree, outerId: unknown, innerId: unknown): boolean {
  const outer = findFolder(tree, outerId);
  return outer !== null && collectFolderContents(outer).folderIds.has(Number(innerId));
}

export function positiveId(value: unknown): number | null {
  if (typeof value === "number") {
    if (!Number.isFinite(value) || value <= 0) return null;
    const whole = Math.trunc(value);
    return whole > 0 ? whole : null;
  }
  if (typeof value === "string") {
    const text = value.trim();
    if (!/^\d+$/.test(text)) return null;
    const n = Number(text);
    return n > 0 ? n : null;
  }
  return null;
}

export function treeSelectionKey(selection: TreeSelection | null | undefined): string | null {
  if (!selection) return null;
  switch (selection.kind) {
    case "project":
      return `project:${selection.projectId}`;
    case "folder":
      return `folder:${selection.folderId}`;
    case "request":
      return `request:${selection.requestId}`;
    case "example":
      return `example:${selection.exampleId}`;
  }
}

const text = (value: unknown) => (typeof value === "string" ? value : value == null ? "" : String(value));

export function deleteTargetOfNode(tree: Tree, node: TreeNodeRef | null | undefined): DeleteTarget | null {
  if (!node) return null;
  switch (node.type) {
    case "workspace":
      return null;
    case "project": {
      const project = findProject(tree, node.projectId);
      return project ? { kind: "project", projectId: Number(project.id), name: text(project.name) } : null;
    }
    case "folder": {
      const folder = findFolder(tree, node.folderId);
      const parent = folderParent(tree, node.folderId);
      if (!folder || !parent) return null;
      return { kind: "folder", folderId: Number(folder.id), parent, name: text(folder.name) };
    }
    case "request": {
      const found = findRequest(tree, node.requestId);
      if (!found) return null;
      return { kind: "request", folderId: found.folderId, requestId: Number(found.request.id), name: text(found.request.name) };
    }
    case "example": {
      const found = findRequest(tree, node.requestId);
      const examples = Array.isArray(found?.request.examples) ? found!.request.examples : [];
      const example = examples.find((e) => sameId(e.id, node.exampleId));
      if (!found || !example) return null;
      return {
        kind: "example",
        folderId: found.folderId,
        requestId: Number(found.request.id),
        exampleId: Number(example.id),
        name: text(example.name),
      };
    }
  }
}

export function deleteTargetOfSelection(tree: Tree, selection: TreeSelection | null | undefined): DeleteTarget | null {
  if (!selection) return null;
  const { kind, ...rest } = selection;
  return deleteTargetOfNode(tree, { type: kind, ...rest } as TreeNodeRef);
}

export function deleteDialogTitle(target: DeleteTarget | null | undefined): string {
  if (!target) return "Delete";
  return { project: "Delete project", folder: "Delete folder", request: "Delete request", example: "Delete example" }[
    target.kind
  ];
}

export function deleteDialogMessage(target: DeleteTarget | null | undefined): string | undefined {
  if (!target) return undefined;
  if (target.kind === "project") return `Delete project "${target.name}" and its contents?`;
  return `Delete ${target.kind} "${target.name}"?`;
}

const NO_AUTH_TYPES = new Set(["none", "", "no_auth", "noauth"]);

function authValuePresent(value: unknown): boolean {
  if (typeof value === "string") return value.trim() !== "";
  if (Array.isArray(value)) return value.length > 0;
  if (typeof value === "object" && value !== null) return Object.keys(value).length > 0;
  return value !== null && value !== undefined;
}

function authCarried(auth: unknown): boolean {
  if (auth === null || auth === undefined) return false;
  if (typeof auth === "string") {
    if (auth.trim() === "") return false;
    let parsed: unknown;
    try {
      parsed = JSON.parse(auth);
    } catch {
      return true;
    }
    return authCarried(parsed);
  }
  if (Array.isArray(auth)) return auth.length > 0;
  if (typeof auth === "object") return Object.values(auth).some(authValuePresent);
  return true;
}

/** Whether a stored request (or an update of one) carries authorisation. */
export function hasAuth(record: { auth_type?: unknown; auth?: unknown } | null | undefined): boolean {
  if (!record) return false;
  const type = record.auth_type === undefined || record.auth_type === null ? "none" : String(record.auth_type);
  if (NO_AUTH_TYPES.has(type.toLowerCase())) return false;
  return authCarried(record.auth);
}
