// Effects of the workspace, project, folder and variable events on the cache.
import type { QueryClient } from "@tanstack/react-query";
import { sameId } from "../../workspace/tree_helpers";
import {
  applyFolderPlacement,
  removeCachedFolder,
  setCachedWorkspaces,
  updateCachedEnvironments,
  updateCachedWorkspace,
  upsertCachedChildFolder,
  upsertCachedTopFolder,
} from "../cache_updaters";
import { idField, isObject, normaliseEnvironmentVariable, normaliseFolder, normaliseProject, toNumber } from "../normalisers";
import { workspaceQueryKey, workspacesQueryKey } from "../query_keys";
import type { Folder, Project, Workspace, WorkspaceList } from "../records";
import { collectFolderPlacements, renameFolderInTree, projectIdOfEnvironment } from "../tree_edits";
import type { EventRecord } from "./event_payload";

type Obj = Record<string, unknown>;
type Id = number;

const asText = (value: unknown): string | undefined =>
  value === undefined || value === null ? undefined : typeof value === "string" ? value : String(value);
const projectsOf = (tree: Workspace | undefined): Project[] => (Array.isArray(tree?.projects) ? tree!.projects : []);

export function cachedTree(client: QueryClient, workspaceId: Id): Workspace | undefined {
  const tree = client.getQueryData<Workspace | null>(workspaceQueryKey(workspaceId));
  return tree && sameId(tree.id, workspaceId) ? tree : undefined;
}

export function workspaceCreated(client: QueryClient, { record }: EventRecord): void {
  const id = toNumber(record?.id);
  if (!record || id === undefined) return;
  const entry = {
    id,
    slug: asText(record.slug) ?? "",
    name: asText(record.name) ?? "",
    created_at: asText(record.created_at) ?? new Date().toISOString(),
  };
  setCachedWorkspaces(client, (current) => {
    if (!current) return { workspaces: [entry], invited_workspaces: [] } as WorkspaceList;
    if (current.workspaces.some((w) => sameId(w.id, id))) return current;
    return { ...current, workspaces: [...current.workspaces, entry] } as WorkspaceList;
  });
}

export function workspaceUpdated(client: QueryClient, w: Id, { record }: EventRecord): void {
  if (!record) return;
  const name = asText(record.name);
  const slug = asText(record.slug);
  updateCachedWorkspace(client, w, (tree) => ({ ...tree, name: name ?? tree.name, slug: slug ?? tree.slug }));
  const list = client.getQueryData<WorkspaceList>(workspacesQueryKey);
  if (!list) return;
  setCachedWorkspaces(client, () => ({
    ...list,
    workspaces: list.workspaces.map((e) => (sameId(e.id, w) ? { ...e, name: name ?? e.name, slug: slug ?? e.slug } : e)),
    invited_workspaces: list.invited_workspaces.map((e) => (sameId(e.id, w) ? { ...e, name: name ?? e.name } : e)),
  }));
}

export function workspaceDeleted(client: QueryClient, w: Id): void {
  const list = client.getQueryData<WorkspaceList>(workspacesQueryKey);
  if (list) {
    setCachedWorkspaces(client, () => ({
      ...list,
      workspaces: list.workspaces.filter((e) => !sameId(e.id, w)),
      invited_workspaces: list.invited_workspaces.filter((e) => !sameId(e.id, w)),
    }));
  }
  client.removeQueries({ queryKey: workspaceQueryKey(w), exact: true });
}

export function projectCreated(client: QueryClient, w: Id, { record }: EventRecord): void {
  if (!record) return;
  const project = normaliseProject({ ...record, folders: record.folders ?? [] });
  updateCachedWorkspace(client, w, (tree) =>
    projectsOf(tree).some((p) => sameId(p.id, project.id)) ? tree : { ...tree, projects: [...projectsOf(tree), project] },
  );
}

export function projectUpdated(client: QueryClient, w: Id, { record }: EventRecord): void {
  const id = toNumber(record?.id);
  if (!record || id === undefined) return;
  updateCachedWorkspace(client, w, (tree) => ({
    ...tree,
    projects: projectsOf(tree).map((p) => (sameId(p.id, id) ? normaliseProject({ ...p, ...record, folders: p.folders }) : p)),
  }));
}

export function projectDeleted(client: QueryClient, w: Id, { record }: EventRecord, payload: unknown): void {
  const id = toNumber(record?.id) ?? (isObject(payload) ? toNumber(payload.id) : undefined);
  if (id === undefined) return;
  updateCachedWorkspace(client, w, (tree) => ({ ...tree, projects: projectsOf(tree).filter((p) => !sameId(p.id, id)) }));
}

export function folderCreated(client: QueryClient, w: Id, { record, meta }: EventRecord): void {
  if (!record) return;
  const folder = normaliseFolder(record) as unknown as Obj;
  const parent = idField(record, meta, "parent_id", "parentId");
  if (typeof parent === "number") {
    upsertCachedChildFolder(client, w, parent, folder);
    return;
  }
  const project = idField(record, meta, "project_id", "projectId");
  if (typeof project === "number") upsertCachedTopFolder(client, w, project, folder);
}

const renameEverywhere = (tree: Workspace, folderId: Id, name: string): Workspace => ({
  ...tree,
  projects: projectsOf(tree).map((p) => ({
    ...p,
    folders: renameFolderInTree(Array.isArray(p.folders) ? (p.folders as Folder[]) : [], folderId, name),
  })),
});

export function folderUpdated(client: QueryClient, w: Id, { record, meta }: EventRecord): void {
  if (!record) return;
  const placements = collectFolderPlacements(record, meta);
  if (placements.length === 0) return;
  let moved = false;
  for (const placement of placements) if (applyFolderPlacement(client, w, placement)) moved = true;
  const first = placements[0];
  if (!moved && typeof first.name === "string") {
    const name = first.name;
    updateCachedWorkspace(client, w, (tree) => renameEverywhere(tree, first.folderId, name));
  }
}

export function folderDeleted(client: QueryClient, w: Id, { record }: EventRecord, payload: unknown): void {
  const id = toNumber(record?.id) ?? (isObject(payload) ? toNumber(payload.id) : undefined);
  if (id !== undefined) removeCachedFolder(client, w, id);
}

function variableProject(client: QueryClient, w: Id, record: Obj | null, meta: EventRecord["meta"], id: number): number | null {
  const named = record ? idField(record, meta, "project_id", "projectId") : undefined;
  if (typeof named === "number") return named;
  return projectIdOfEnvironment(projectsOf(cachedTree(client, w)), id);
}

export function environmentChanged(client: QueryClient, w: Id, { record, meta }: EventRecord, addMissing: boolean): void {
  if (!record) return;
  const variable = normaliseEnvironmentVariable(record);
  if (!variable.id) return;
  const project = variableProject(client, w, record, meta, Number(variable.id));
  if (project === null) return;
  updateCachedEnvironments(client, w, project, (list) => {
    const index = list.findIndex((v) => sameId(v.id, variable.id));
    if (index < 0) return addMissing ? [...list, variable] : list;
    return list.map((v, i) => (i === index ? (addMissing ? variable : { ...v, ...variable }) : v));
  });
}

export function environmentDeleted(client: QueryClient, w: Id, { record, meta }: EventRecord, payload: unknown): void {
  const id = toNumber(record?.id) ?? (isObject(payload) ? toNumber(payload.id) : undefined);
  if (id === undefined) return;
  const project = variableProject(client, w, record, meta, id);
  if (project === null) return;
  updateCachedEnvironments(client, w, project, (list) => list.filter((v) => !sameId(v.id, id)));
}
