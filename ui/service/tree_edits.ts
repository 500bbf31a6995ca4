// Pure edits of the workspace tree: folders, requests and variables. Ids are compared
// as numbers. Callers re-normalise the result (see the cache updaters).
import { keepCommentedText } from "../request/commented_json";
import { hasAuth, sameId as same } from "../workspace/tree_helpers";
import { idField, isObject, normaliseFolder, normaliseRequest, sortByOrder, toNumber } from "./normalisers";
import type { EnvironmentVariable, Folder, Project, SavedRequest, Workspace } from "./records";

type Obj = Record<string, unknown>;

const childrenOf = (folder: Folder): Folder[] => (Array.isArray(folder.children) ? folder.children : []);
const requestsOf = (folder: Folder): SavedRequest[] => (Array.isArray(folder.requests) ? folder.requests : []);
const foldersOf = (project: Project): Folder[] => (Array.isArray(project.folders) ? project.folders : []);

export type FolderLocation =
  | { kind: "project"; projectId: number }
  | { kind: "folder"; parentFolderId: number; projectId?: number };

export interface FolderPlacement {
  folderId: number;
  parentId?: number | null;
  projectId?: number | null;
  name?: string;
}

/** The old folder overlaid with the new record, whose children and requests win. */
function overlayFolder(old: Folder, record: Obj): Folder {
  const incoming = normaliseFolder(record);
  return { ...old, ...incoming };
}

export function upsertTopFolder(projects: Project[], projectId: unknown, folder: Obj): Project[] {
  const incoming = normaliseFolder(folder);
  return projects.map((project) => {
    if (!same(project.id, projectId)) return project;
    const folders = foldersOf(project);
    const index = folders.findIndex((f) => same(f.id, incoming.id));
    const next =
      index < 0 ? [...folders, incoming] : folders.map((f, i) => (i === index ? overlayFolder(f, folder) : f));
    return { ...project, folders: next };
  });
}

export function upsertChildFolder(folders: Folder[], parentId: unknown, folder: Obj): Folder[] {
  const incoming = normaliseFolder(folder);
  return folders.map((f) => {
    if (same(f.id, parentId)) {
      const children = childrenOf(f);
      const index = children.findIndex((c) => same(c.id, incoming.id));
      return {
        ...f,
        children:
          index < 0 ? [...children, incoming] : children.map((c, i) => (i === index ? overlayFolder(c, folder) : c)),
      };
    }
    return { ...f, children: upsertChildFolder(childrenOf(f), parentId, folder) };
  });
}

export function removeFolderFromTree(folders: Folder[], folderId: unknown): Folder[] {
  return folders
    .filter((f) => !same(f.id, folderId))
    .map((f) => ({ ...f, children: removeFolderFromTree(childrenOf(f), folderId) }));
}

export function renameFolderInTree(folders: Folder[], folderId: unknown, name: string): Folder[] {
  return folders.map((f) =>
    same(f.id, folderId) ? { ...f, name } : { ...f, children: renameFolderInTree(childrenOf(f), folderId, name) },
  );
}

export function detachFolder(folders: Folder[], folderId: unknown): { folder: Folder | null; folders: Folder[] } {
  for (let i = 0; i < folders.length; i++) {
    const f = folders[i];
    if (same(f.id, folderId)) return { folder: f, folders: folders.filter((_, j) => j !== i) };
    const inner = detachFolder(childrenOf(f), folderId);
    if (inner.folder) {
      return { folder: inner.folder, folders: folders.map((g, j) => (j === i ? { ...g, children: inner.folders } : g)) };
    }
  }
  return { folder: null, folders };
}

export function mapFoldersDeep(folders: Folder[], mapping: (folder: Folder) => Folder): Folder[] {
  return folders.map((f) => {
    const mapped = mapping(f);
    return { ...mapped, children: mapFoldersDeep(childrenOf(mapped), mapping) };
  });
}

export function mapFolderRequests(
  folders: Folder[],
  folderId: unknown,
  list: (requests: SavedRequest[]) => SavedRequest[],
): Folder[] {
  return folders.map((f) =>
    same(f.id, folderId)
      ? { ...f, requests: list(requestsOf(f)) }
      : { ...f, children: mapFolderRequests(childrenOf(f), folderId, list) },
  );
}

const mapProjectFolders = (projects: Project[], edit: (folders: Folder[]) => Folder[]) =>
  projects.map((p) => ({ ...p, folders: edit(foldersOf(p)) }));

export function upsertRequestInFolder(projects: Project[], folderId: unknown, request: Obj): Project[] {
  const incoming = normaliseRequest(request);
  return mapProjectFolders(projects, (folders) =>
    mapFolderRequests(folders, folderId, (requests) => {
      const index = requests.findIndex((r) => same(r.id, incoming.id));
      const next =
        index < 0 ? [...requests, incoming] : requests.map((r, i) => (i === index ? { ...r, ...incoming } : r));
      return sortByOrder(next);
    }),
  );
}

export function removeRequestFromFolder(projects: Project[], folderId: unknown, requestId: unknown): Project[] {
  return mapProjectFolders(projects, (folders) =>
    mapFolderRequests(folders, folderId, (requests) => requests.filter((r) => !same(r.id, requestId))),
  );
}

export interface RequestPath {
  projectIndex: number;
  path: Folder[];
  folder: Folder;
}

function requestPathIn(folders: Folder[], requestId: unknown, trail: Folder[]): Folder[] | null {
  for (const f of folders) {
    const here = [...trail, f];
    if (requestsOf(f).some((r) => same(r.id, requestId))) return here;
    const deeper = requestPathIn(childrenOf(f), requestId, here);
    if (deeper) return deeper;
  }
  return null;
}

export function findRequestPath(workspace: Workspace | null | undefined, requestId: unknown): RequestPath | null {
  const projects = Array.isArray(workspace?.projects) ? workspace!.projects : [];
  for (let projectIndex = 0; projectIndex < projects.length; projectIndex++) {
    const path = requestPathIn(foldersOf(projects[projectIndex]), requestId, []);
    if (path) return { projectIndex, path, folder: path[path.length - 1] };
  }
  return null;
}

export function isNoAuthType(value: unknown): boolean {
  if (value === null) return true;
  if (typeof value !== "string") return false;
  return ["", "none", "no_auth", "noauth", "null"].includes(value.trim().toLowerCase());
}

export function mergeRequestUpdate(projects: Project[], requestId: unknown, update: Obj): Project[] {
  const merge = (old: SavedRequest): SavedRequest => {
    const merged: Obj = { ...old, ...update };
    merged.examples = Array.isArray(update.examples) && update.examples.length > 0 ? update.examples : old.examples;
    merged.body = "body" in update ? keepCommentedText(old.body, update.body) : old.body;
    if (isNoAuthType(update.auth_type)) {
      merged.auth_type = null;
      merged.auth = null;
      merged.auth_send = null;
    } else if (!hasAuth(update) && hasAuth(old)) {
      merged.auth_type = old.auth_type;
      merged.auth = old.auth;
      merged.auth_send = old.auth_send;
    }
    for (const key of ["headers", "params"] as const) {
      merged[key] = key in update && update[key] !== undefined ? update[key] : old[key];
    }
    return normaliseRequest(merged);
  };
  return mapProjectFolders(projects, (folders) =>
    mapFoldersDeep(folders, (f) => ({
      ...f,
      requests: requestsOf(f).map((r) => (same(r.id, requestId) ? merge(r) : r)),
    })),
  );
}

export function mapRequestExamples(
  projects: Project[],
  requestId: unknown,
  list: (examples: SavedRequest["examples"]) => SavedRequest["examples"],
): Project[] {
  return mapProjectFolders(projects, (folders) =>
    mapFoldersDeep(folders, (f) => ({
      ...f,
      requests: requestsOf(f).map((r) =>
        same(r.id, requestId) ? { ...r, examples: list(Array.isArray(r.examples) ? r.examples : []) } : r,
      ),
    })),
  );
}

function locationIn(folders: Folder[], folderId: unknown, parentId: number): number | null {
  for (const f of folders) {
    if (same(f.id, folderId)) return parentId;
    const deeper = locationIn(childrenOf(f), folderId, Number(f.id));
    if (deeper !== null) return deeper;
  }
  return null;
}

export function findFolderLocation(workspace: Workspace | null | undefined, folderId: unknown): FolderLocation | null {
  const projects = Array.isArray(workspace?.projects) ? workspace!.projects : [];
  for (const project of projects) {
    const projectId = Number(project.id);
    if (foldersOf(project).some((f) => same(f.id, folderId))) return { kind: "project", projectId };
    for (const top of foldersOf(project)) {
      const parent = locationIn(childrenOf(top), folderId, Number(top.id));
      if (parent !== null) return { kind: "folder", parentFolderId: parent, projectId };
    }
  }
  return null;
}

/** One placement per folder of a live folder record, parent before children. */
export function collectFolderPlacements(payload: unknown, meta?: unknown): FolderPlacement[] {
  const placements: FolderPlacement[] = [];
  const walk = (record: unknown) => {
    if (!isObject(record)) return;
    const folderId = toNumber(record.id);
    if (folderId === undefined) return;
    const placement: FolderPlacement = { folderId };
    const parentId = idField(record, meta, "parent_id", "parentId");
    const projectId = idField(record, meta, "project_id", "projectId");
    if (parentId !== undefined) placement.parentId = parentId;
    if (projectId !== undefined) placement.projectId = projectId;
    if (typeof record.name === "string") placement.name = record.name;
    placements.push(placement);
    for (const key of ["children", "subfolders", "sub_folders"]) {
      const value = record[key];
      if (value !== null && value !== undefined) {
        if (Array.isArray(value)) value.forEach(walk);
        break;
      }
    }
  };
  walk(payload);
  return placements;
}

export function projectIdOfEnvironment(projects: Project[], variableId: unknown): number | null {
  const project = projects.find((p) => (Array.isArray(p.environments) ? p.environments : []).some((v) => same(v.id, variableId)));
  return project ? Number(project.id) : null;
}

export function mapProjectEnvironments(
  projects: Project[],
  projectId: unknown,
  list: (variables: EnvironmentVariable[]) => EnvironmentVariable[],
): Project[] {
  return projects.map((p) =>
    same(p.id, projectId) ? { ...p, environments: list(Array.isArray(p.environments) ? p.environments : []) } : p,
  );
}
