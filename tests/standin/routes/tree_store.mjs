// The stand-in's workspace content: projects, folders, requests, examples, variables
// and invitations in memory, the access checks every path id goes through, the answer
// shapes, and the live events each change broadcasts (also kept for tests to read).
// A helper module: it registers no routes.

import { forbidden, notFound } from "../lib/http.mjs";
import { collection, isMember, newId, state } from "../lib/state.mjs";

export const projects = () => collection("projects");
export const folders = () => collection("folders");
export const requests = () => collection("requests");
export const examples = () => collection("examples");
export const variables = () => collection("environments");
export const invitations = () => collection("invitations");
export const liveEvents = () => collection("live_events");

export const now = () => new Date().toISOString();

/** A path id: digits only, else nothing (the route then answers 404). */
export function pathId(text) {
  return /^\d+$/.test(String(text)) ? Number(text) : null;
}

export const isText = (value) => typeof value === "string";
export const blank = (value) => !isText(value) || value.trim() === "";

// Each lookup answers {item, workspaceId} or {reply} with 404 (unknown) or 403 (not a member).
function guard(user, item, workspaceId) {
  if (!item || workspaceId === undefined || !state.workspaces.has(workspaceId)) return { reply: notFound() };
  if (!isMember(user.id, workspaceId)) return { reply: forbidden() };
  return { item, workspaceId };
}

export function workspaceOf(user, id) {
  const workspaceId = pathId(id);
  return guard(user, workspaceId === null ? null : state.workspaces.get(workspaceId), workspaceId);
}

export function projectOf(user, id) {
  const project = projects().get(pathId(id));
  return guard(user, project, project?.workspace_id);
}

export function folderOf(user, id) {
  const folder = folders().get(pathId(id));
  return guard(user, folder, projects().get(folder?.project_id)?.workspace_id);
}

export function requestOf(user, id) {
  const request = requests().get(pathId(id));
  const folder = folders().get(request?.folder_id);
  return guard(user, request, projects().get(folder?.project_id)?.workspace_id);
}

export function exampleOf(user, id) {
  const example = examples().get(pathId(id));
  const folder = folders().get(requests().get(example?.request_id)?.folder_id);
  return guard(user, example, projects().get(folder?.project_id)?.workspace_id);
}

/** Records the live event of a change and sends it to the workspace's channel. */
export function emit(ctx, workspaceId, event, data) {
  const channel = `private-workspace.${workspaceId}`;
  liveEvents().set(newId(), { channel, event, data });
  ctx.broadcast(channel, event, data);
}

// Answer shapes. Stored texts go back exactly as they were received.
export const REQUEST_FIELDS = ["name", "method", "url", "params", "headers", "body_type", "body", "auth_type", "auth", "auth_send"];
export const EXAMPLE_FIELDS = ["name", "method", "url", "params", "headers", "body_type", "body", "status", "response", "response_info"];

export function pick(body, keys) {
  const out = {};
  for (const key of keys) if (body[key] !== undefined) out[key] = body[key];
  return out;
}

export const exampleRecord = (example) => ({ ...example });

export function requestRecord(request, withExamples = false) {
  const record = { ...request };
  if (withExamples) {
    record.examples = [...examples().values()].filter((e) => e.request_id === request.id).map(exampleRecord);
  }
  return record;
}

const requestsInOrder = (folderId) =>
  [...requests().values()].filter((r) => r.folder_id === folderId).sort((a, b) => a.order - b.order || a.id - b.id);

export function folderRecord(folder, deep = false) {
  const record = { ...folder };
  if (deep) {
    record.requests = requestsInOrder(folder.id).map((r) => requestRecord(r, true));
    record.children = childFolders(folder.project_id, folder.id).map((f) => folderRecord(f, true));
  }
  return record;
}

export function childFolders(projectId, parentId) {
  return [...folders().values()].filter((f) => f.project_id === projectId && f.parent_id === parentId);
}

export const variableRecord = (variable) => ({ id: variable.id, name: variable.name, value: variable.value });

export function projectVariables(projectId) {
  return [...variables().values()].filter((v) => v.project_id === projectId).map(variableRecord);
}

export function projectRecord(project, deep = false) {
  const record = { ...project, environments: projectVariables(project.id) };
  if (deep) record.folders = childFolders(project.id, null).map((f) => folderRecord(f, true));
  return record;
}

export function workspaceRecord(workspace) {
  return { id: workspace.id, slug: workspace.slug, name: workspace.name, created_at: workspace.created_at ?? null };
}

/** Every folder id of a folder's subtree, the folder itself included. */
export function subtreeIds(folderId) {
  const ids = [folderId];
  for (let i = 0; i < ids.length; i++) {
    for (const f of folders().values()) if (f.parent_id === ids[i]) ids.push(f.id);
  }
  return ids;
}

export function deleteRequestDeep(requestId) {
  for (const [id, e] of examples()) if (e.request_id === requestId) examples().delete(id);
  requests().delete(requestId);
}

export function deleteFolderDeep(folderId) {
  for (const id of subtreeIds(folderId)) {
    for (const r of [...requests().values()]) if (r.folder_id === id) deleteRequestDeep(r.id);
    folders().delete(id);
  }
}

export function nextOrder(folderId) {
  const orders = [...requests().values()].filter((r) => r.folder_id === folderId).map((r) => r.order);
  return orders.length ? Math.max(...orders) + 1 : 0;
}

export function copyRequest(request, folderId, name = request.name) {
  const copy = { ...request, id: newId(), folder_id: folderId, order: nextOrder(folderId), name };
  requests().set(copy.id, copy);
  for (const e of [...examples().values()]) {
    if (e.request_id === request.id) {
      const c = { ...e, id: newId(), request_id: copy.id };
      examples().set(c.id, c);
    }
  }
  return copy;
}

/**
 * Copies a folder with everything in it under a new parent (null: the project's top
 * level). The source subtree is read in full first: a copy placed inside its own
 * source would otherwise be found and copied again without end.
 */
export function copyFolder(folder, projectId, parentId) {
  const snapshot = (f) => ({
    folder: f,
    requests: requestsInOrder(f.id),
    children: childFolders(f.project_id, f.id).map(snapshot),
  });
  const build = (node, parent) => {
    const copy = { ...node.folder, id: newId(), project_id: projectId, parent_id: parent };
    folders().set(copy.id, copy);
    for (const r of node.requests) copyRequest(r, copy.id);
    for (const child of node.children) build(child, copy.id);
    return copy;
  };
  return build(snapshot(folder), parentId);
}

export function deleteProjectDeep(projectId) {
  for (const f of childFolders(projectId, null)) deleteFolderDeep(f.id);
  for (const [id, v] of variables()) if (v.project_id === projectId) variables().delete(id);
  projects().delete(projectId);
}
