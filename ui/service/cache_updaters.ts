// Edits of the cached workspace tree in place, without a refetch. Each updater touches
// only the tree cached under one workspace id and stores it re-normalised, so ids stay
// numeric and requests stay sorted whatever the source of the change.
import type { QueryClient } from "@tanstack/react-query";
import { findFolder, sameId as same } from "../workspace/tree_helpers";
import { mergeExample } from "./example_merge";
import { normaliseExample, normaliseWorkspace, sortByOrder, toNumber } from "./normalisers";
import { workspaceQueryKey, workspacesQueryKey } from "./query_keys";
import type { EnvironmentVariable, Folder, Project, Workspace, WorkspaceList } from "./records";
import {
  detachFolder,
  findFolderLocation,
  findRequestPath,
  mapFolderRequests,
  mapProjectEnvironments,
  mapRequestExamples,
  mergeRequestUpdate,
  removeFolderFromTree,
  removeRequestFromFolder,
  renameFolderInTree,
  upsertChildFolder,
  upsertRequestInFolder,
  upsertTopFolder,
  type FolderLocation,
  type FolderPlacement,
} from "./tree_edits";

type Obj = Record<string, unknown>;
type Id = number | string;

const projectsOf = (tree: Workspace) => (Array.isArray(tree.projects) ? tree.projects : []);
const mapFolders = (tree: Workspace, edit: (folders: Folder[]) => Folder[]): Workspace => ({
  ...tree,
  projects: projectsOf(tree).map((p) => ({ ...p, folders: edit(Array.isArray(p.folders) ? p.folders : []) })),
});
const withProjects = (tree: Workspace, projects: Project[]): Workspace => ({ ...tree, projects });

export function updateCachedWorkspace(
  client: QueryClient,
  workspaceId: Id,
  updater: (tree: Workspace) => Workspace,
): void {
  client.setQueryData<Workspace | null>(workspaceQueryKey(workspaceId), (old) => {
    if (!old || !same(old.id, workspaceId)) return old;
    return normaliseWorkspace(updater(old));
  });
}

export function upsertCachedTopFolder(client: QueryClient, workspaceId: Id, projectId: Id, folder: Obj): void {
  updateCachedWorkspace(client, workspaceId, (tree) =>
    withProjects(tree, upsertTopFolder(projectsOf(tree), projectId, folder)),
  );
}

export function upsertCachedChildFolder(client: QueryClient, workspaceId: Id, parentId: Id, folder: Obj): void {
  updateCachedWorkspace(client, workspaceId, (tree) => mapFolders(tree, (f) => upsertChildFolder(f, parentId, folder)));
}

export function removeCachedFolder(client: QueryClient, workspaceId: Id, folderId: Id): void {
  updateCachedWorkspace(client, workspaceId, (tree) => mapFolders(tree, (f) => removeFolderFromTree(f, folderId)));
}

export function upsertCachedRequest(client: QueryClient, workspaceId: Id, folderId: Id, request: Obj): void {
  updateCachedWorkspace(client, workspaceId, (tree) =>
    withProjects(tree, upsertRequestInFolder(projectsOf(tree), folderId, request)),
  );
}

export function removeCachedRequest(client: QueryClient, workspaceId: Id, folderId: Id, requestId: Id): void {
  updateCachedWorkspace(client, workspaceId, (tree) =>
    withProjects(tree, removeRequestFromFolder(projectsOf(tree), folderId, requestId)),
  );
}

function moveRequestInTree(tree: Workspace, requestId: Id, targetFolderId: Id): Workspace {
  const found = findRequestPath(tree, requestId);
  if (!found) return tree;
  const request = found.folder.requests.find((r) => same(r.id, requestId))!;
  const removed = removeRequestFromFolder(projectsOf(tree), found.folder.id, requestId);
  return withProjects(tree, upsertRequestInFolder(removed, targetFolderId, request));
}

export function moveCachedRequest(client: QueryClient, workspaceId: Id, requestId: Id, targetFolderId: Id): void {
  updateCachedWorkspace(client, workspaceId, (tree) => moveRequestInTree(tree, requestId, targetFolderId));
}

export function updateCachedRequest(
  client: QueryClient,
  workspaceId: Id,
  requestId: Id,
  update: Obj,
  options: { toFolderId?: Id | null } = {},
): void {
  const target = toNumber(options.toFolderId) ?? toNumber(update.folder_id) ?? toNumber(update.folderId);
  updateCachedWorkspace(client, workspaceId, (tree) => {
    let next = tree;
    if (target !== undefined) {
      const found = findRequestPath(tree, requestId);
      if (found && !same(found.folder.id, target)) next = moveRequestInTree(tree, requestId, target);
    }
    return withProjects(next, mergeRequestUpdate(projectsOf(next), requestId, update));
  });
}

/** Rewrites the folder's order; returns the order it had before, for a rollback. */
export function reorderCachedRequests(client: QueryClient, workspaceId: Id, folderId: Id, orderedIds: Id[]): number[] | null {
  let previous: number[] | null = null;
  updateCachedWorkspace(client, workspaceId, (tree) => {
    const folder = findFolder(tree, folderId);
    if (!folder) return tree;
    const sorted = sortByOrder(folder.requests ?? []);
    previous = sorted.map((r) => Number(r.id));
    const taken = new Set<number>();
    const next: typeof sorted = [];
    for (const id of orderedIds) {
      const request = sorted.find((r) => same(r.id, id));
      if (request && !taken.has(Number(request.id))) {
        taken.add(Number(request.id));
        next.push(request);
      }
    }
    for (const request of sorted) if (!taken.has(Number(request.id))) next.push(request);
    const renumbered = next.map((r, order) => ({ ...r, order }));
    return mapFolders(tree, (folders) => mapFolderRequests(folders, folderId, () => renumbered));
  });
  return previous;
}

function moveFolderInTree(tree: Workspace, folderId: Id, location: FolderLocation): Workspace {
  let moved: Folder | null = null;
  const projects = projectsOf(tree).map((p) => {
    if (moved) return p;
    const detached = detachFolder(Array.isArray(p.folders) ? p.folders : [], folderId);
    if (!detached.folder) return p;
    moved = detached.folder;
    return { ...p, folders: detached.folders };
  });
  if (!moved) return tree;
  const folder = moved as Obj;
  if (location.kind === "project") return withProjects(tree, upsertTopFolder(projects, location.projectId, folder));
  return withProjects(
    tree,
    projects.map((p) => ({ ...p, folders: upsertChildFolder(p.folders, location.parentFolderId, folder) })),
  );
}

export function moveCachedFolder(client: QueryClient, workspaceId: Id, folderId: Id, location: FolderLocation): void {
  updateCachedWorkspace(client, workspaceId, (tree) => moveFolderInTree(tree, folderId, location));
}

function sameLocation(a: FolderLocation | null, b: FolderLocation): boolean {
  if (!a || a.kind !== b.kind) return false;
  if (a.kind === "project" && b.kind === "project") return same(a.projectId, b.projectId);
  return a.kind === "folder" && b.kind === "folder" && same(a.parentFolderId, b.parentFolderId);
}

/** Moves (and then renames) a folder as a live event places it; true when the tree changed. */
export function applyFolderPlacement(client: QueryClient, workspaceId: Id, placement: FolderPlacement): boolean {
  if (placement.parentId === undefined) return false;
  let changed = false;
  updateCachedWorkspace(client, workspaceId, (tree) => {
    const current = findFolderLocation(tree, placement.folderId);
    let wanted: FolderLocation | null = null;
    if (placement.parentId === null) {
      const projectId = placement.projectId ?? current?.projectId;
      if (projectId !== undefined && projectId !== null) wanted = { kind: "project", projectId: Number(projectId) };
    } else {
      wanted = { kind: "folder", parentFolderId: Number(placement.parentId) };
    }
    if (!wanted || sameLocation(current, wanted)) return tree;
    changed = true;
    let next = moveFolderInTree(tree, placement.folderId, wanted);
    if (typeof placement.name === "string") {
      const name = placement.name;
      next = mapFolders(next, (folders) => renameFolderInTree(folders, placement.folderId, name));
    }
    return next;
  });
  return changed;
}

export function upsertCachedExample(client: QueryClient, workspaceId: Id, requestId: Id, example: Obj): void {
  const incoming = normaliseExample(example);
  updateCachedWorkspace(client, workspaceId, (tree) =>
    withProjects(
      tree,
      mapRequestExamples(projectsOf(tree), requestId, (examples) => {
        const index = examples.findIndex((e) => same(e.id, incoming.id));
        if (index < 0) return [...examples, incoming];
        return examples.map((e, i) => (i === index ? mergeExample(e, incoming) : e));
      }),
    ),
  );
}

export function removeCachedExample(client: QueryClient, workspaceId: Id, requestId: Id, exampleId: Id): void {
  updateCachedWorkspace(client, workspaceId, (tree) =>
    withProjects(
      tree,
      mapRequestExamples(projectsOf(tree), requestId, (examples) => examples.filter((e) => !same(e.id, exampleId))),
    ),
  );
}

export function moveCachedExample(client: QueryClient, workspaceId: Id, exampleId: Id, fromRequestId: Id, toRequestId: Id): void {
  updateCachedWorkspace(client, workspaceId, (tree) => {
    let moved: Obj | null = null;
    const removed = mapRequestExamples(projectsOf(tree), fromRequestId, (examples) => {
      const found = examples.find((e) => same(e.id, exampleId));
      if (found && !moved) moved = found;
      return examples.filter((e) => !same(e.id, exampleId));
    });
    if (!moved) return tree;
    const example = moved as SavedExample;
    return withProjects(tree, mapRequestExamples(removed, toRequestId, (examples) => [...examples, example]));
  });
}

type SavedExample = ReturnType<typeof normaliseExample>;

export function updateCachedEnvironments(
  client: QueryClient,
  workspaceId: Id,
  projectId: Id,
  list: (variables: EnvironmentVariable[]) => EnvironmentVariable[],
): void {
  updateCachedWorkspace(client, workspaceId, (tree) =>
    withProjects(tree, mapProjectEnvironments(projectsOf(tree), projectId, list)),
  );
}

export function setCachedWorkspaces(
  client: QueryClient,
  list: (current: WorkspaceList | undefined) => WorkspaceList,
): void {
  client.setQueryData<WorkspaceList>(workspacesQueryKey, (current) => list(current));
}
