// Workspaces, their projects, collection import and project export.

import { invalid, notFound, ok } from "../lib/http.mjs";
import { newId, state } from "../lib/state.mjs";
import { itemFromRequest, requestFromItem, variablesOf } from "./collection_format.mjs";
import {
  blank,
  deleteProjectDeep,
  emit,
  folders,
  now,
  projectOf,
  projectRecord,
  projects,
  requests,
  variables,
  childFolders,
  workspaceOf,
  workspaceRecord,
} from "./tree_store.mjs";

function projectInWorkspace(user, workspaceId, projectId) {
  const found = projectOf(user, projectId);
  if (found.reply) return found;
  if (found.workspaceId !== workspaceId) return { reply: notFound() };
  return found;
}

// A collection item list: entries with `item` are folders, entries with `request` are requests.
function importItems(items, projectId, parentId) {
  for (const item of Array.isArray(items) ? items : []) {
    if (!item || typeof item !== "object") continue;
    if (Array.isArray(item.item)) {
      const folder = { id: newId(), project_id: projectId, parent_id: parentId, name: String(item.name ?? "Folder"), created_at: now() };
      folders().set(folder.id, folder);
      importItems(item.item, projectId, folder.id);
    } else if (item.request && parentId !== null) {
      const request = { id: newId(), folder_id: parentId, order: 0, ...requestFromItem(item) };
      request.order = [...requests().values()].filter((q) => q.folder_id === parentId).length;
      requests().set(request.id, request);
    }
  }
}

function exportItems(projectId, parentId) {
  return childFolders(projectId, parentId).map((folder) => ({
    name: folder.name,
    item: [
      ...exportItems(projectId, folder.id),
      ...[...requests().values()]
        .filter((r) => r.folder_id === folder.id)
        .sort((a, b) => a.order - b.order || a.id - b.id)
        .map(itemFromRequest),
    ],
  }));
}

export default function register(api, ctx) {
  api.get("/workspaces", ({ user }) => {
    const all = [...state.workspaces.values()];
    return ok({
      workspaces: all.filter((w) => w.ownerId === user.id).map(workspaceRecord),
      invited_workspaces: all.filter((w) => w.ownerId !== user.id && w.members?.has(user.id)).map(workspaceRecord),
    });
  });

  api.get("/workspaces/:workspaceId", ({ user, params }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    const projectList = [...projects().values()].filter((p) => p.workspace_id === found.workspaceId);
    return ok({ ...workspaceRecord(found.item), environments: [], projects: projectList.map((p) => projectRecord(p, true)) });
  });

  api.post("/workspaces", ({ user, body }) => {
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    const id = newId();
    const workspace = { id, name: body.name.trim(), slug: `ws-${id}`, ownerId: user.id, members: new Set(), created_at: now() };
    state.workspaces.set(id, workspace);
    emit(ctx, id, "workspace.created", { workspace: workspaceRecord(workspace) });
    return ok(workspaceRecord(workspace), "Workspace created.");
  });

  api.patch("/workspaces/:workspaceId", ({ user, params, body }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    found.item.name = body.name.trim();
    emit(ctx, found.workspaceId, "workspace.updated", { workspace: workspaceRecord(found.item) });
    return ok(workspaceRecord(found.item), "Workspace updated.");
  });

  api.delete("/workspaces/:workspaceId", ({ user, params }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    if (found.item.ownerId !== user.id) return { status: 403, body: { status: false, message: "Only the owner can delete a workspace.", data: null } };
    for (const p of [...projects().values()]) if (p.workspace_id === found.workspaceId) deleteProjectDeep(p.id);
    state.workspaces.delete(found.workspaceId);
    emit(ctx, found.workspaceId, "workspace.deleted", { id: found.workspaceId });
    return ok(null, "Workspace deleted.");
  });

  api.post("/workspace/:workspaceId/projects", ({ user, params, body }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    const project = { id: newId(), workspace_id: found.workspaceId, name: body.name.trim(), color: body.color ?? null, created_at: now() };
    projects().set(project.id, project);
    emit(ctx, found.workspaceId, "project.created", { project: projectRecord(project) });
    return ok(projectRecord(project), "Project created.");
  });

  api.patch("/workspace/:workspaceId/projects/:projectId", ({ user, params, body }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    const project = projectInWorkspace(user, found.workspaceId, params.projectId);
    if (project.reply) return project.reply;
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    project.item.name = body.name.trim();
    emit(ctx, found.workspaceId, "project.updated", { project: projectRecord(project.item) });
    return ok(projectRecord(project.item), "Project updated.");
  });

  api.delete("/workspace/:workspaceId/projects/:projectId", ({ user, params }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    const project = projectInWorkspace(user, found.workspaceId, params.projectId);
    if (project.reply) return project.reply;
    deleteProjectDeep(project.item.id);
    emit(ctx, found.workspaceId, "project.deleted", { project: { id: project.item.id } });
    return ok(null, "Project deleted.");
  });

  api.post("/workspace/:workspaceId/import", ({ user, params, body }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    const info = body.info && typeof body.info === "object" ? body.info : {};
    if (!Array.isArray(body.item)) return invalid({ item: ["The collection has no items."] });
    const project = { id: newId(), workspace_id: found.workspaceId, name: blank(info.name) ? "Imported" : info.name, color: null, created_at: now() };
    projects().set(project.id, project);
    for (const v of variablesOf(body)) {
      const variable = { id: newId(), project_id: project.id, name: v.name, value: v.value };
      variables().set(variable.id, variable);
    }
    // Requests at the top of a collection need a folder of their own.
    const loose = body.item.filter((i) => i && i.request);
    if (loose.length) {
      const folder = { id: newId(), project_id: project.id, parent_id: null, name: project.name, created_at: now() };
      folders().set(folder.id, folder);
      importItems(loose, project.id, folder.id);
    }
    importItems(body.item.filter((i) => i && !i.request), project.id, null);
    emit(ctx, found.workspaceId, "project.imported", { project: projectRecord(project) });
    return { status: 200, body: { status: true, message: "Collection imported.", data: projectRecord(project) } };
  });

  api.get("/workspace/:workspaceId/projects/:projectId/export", ({ user, params }) => {
    const found = workspaceOf(user, params.workspaceId);
    if (found.reply) return found.reply;
    const project = projectInWorkspace(user, found.workspaceId, params.projectId);
    if (project.reply) return project.reply;
    const collection = {
      info: { name: project.item.name },
      item: exportItems(project.item.id, null),
      variable: [...variables().values()].filter((v) => v.project_id === project.item.id).map((v) => ({ key: v.name, value: v.value })),
    };
    return { status: 200, body: { status: true, message: "OK", data: collection } };
  });
}
