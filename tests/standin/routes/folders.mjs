// Folders: top-level ones under their project, nested ones under their parent folder.

import { invalid, notFound, ok } from "../lib/http.mjs";
import { newId } from "../lib/state.mjs";
import {
  blank,
  copyFolder,
  deleteFolderDeep,
  emit,
  folderOf,
  folderRecord,
  folders,
  now,
  projectOf,
  subtreeIds,
} from "./tree_store.mjs";

/** A rename ({name}) or a move ({parent_id, project_id}) of a folder the user may change. */
function changeFolder(ctx, user, folder, workspaceId, body) {
  if ("name" in body) {
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    folder.name = body.name.trim();
  } else if ("parent_id" in body || "project_id" in body) {
    const project = projectOf(user, body.project_id ?? folder.project_id);
    if (project.reply) return project.reply;
    if (project.workspaceId !== workspaceId) return invalid({ project_id: ["The project is in another workspace."] });
    let parentId = null;
    if (body.parent_id !== null && body.parent_id !== undefined) {
      const parent = folderOf(user, body.parent_id);
      if (parent.reply) return parent.reply;
      if (parent.item.project_id !== project.item.id) return invalid({ parent_id: ["The parent is in another project."] });
      if (subtreeIds(folder.id).includes(parent.item.id)) return invalid({ parent_id: ["A folder cannot go inside itself."] });
      parentId = parent.item.id;
    }
    // Everything below the folder follows it into the new project.
    for (const id of subtreeIds(folder.id)) folders().get(id).project_id = project.item.id;
    folder.parent_id = parentId;
  } else {
    return invalid({ name: ["Nothing to change."] });
  }
  emit(ctx, workspaceId, "folder.updated", { folder: folderRecord(folder, true) });
  return ok(folderRecord(folder), "Folder updated.");
}

function duplicate(ctx, user, folder, workspaceId, body) {
  let parentId = null;
  if (body.parent_id !== null && body.parent_id !== undefined) {
    const parent = folderOf(user, body.parent_id);
    if (parent.reply) return parent.reply;
    if (parent.workspaceId !== workspaceId) return invalid({ parent_id: ["The target is in another workspace."] });
    parentId = parent.item.id;
  }
  const projectId = parentId === null ? folder.project_id : folders().get(parentId).project_id;
  const copy = copyFolder(folder, projectId, parentId);
  copy.name = `${folder.name} Copy`;
  emit(ctx, workspaceId, "folder.created", { folder: folderRecord(copy, true) });
  return ok(folderRecord(copy, true), "Folder duplicated.");
}

export default function register(api, ctx) {
  // A top-level folder addressed under its project; a nested one under its parent.
  const topFolder = (user, params) => {
    const project = projectOf(user, params.projectId);
    if (project.reply) return project;
    const folder = folderOf(user, params.folderId);
    if (folder.reply) return folder;
    if (folder.item.project_id !== project.item.id || folder.item.parent_id !== null) return { reply: notFound() };
    return folder;
  };
  const childFolder = (user, params) => {
    const parent = folderOf(user, params.folderId);
    if (parent.reply) return parent;
    const child = folderOf(user, params.childId);
    if (child.reply) return child;
    if (child.item.parent_id !== parent.item.id) return { reply: notFound() };
    return child;
  };

  api.post("/project/:projectId/folders", ({ user, params, body }) => {
    const project = projectOf(user, params.projectId);
    if (project.reply) return project.reply;
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    const folder = { id: newId(), project_id: project.item.id, parent_id: null, name: body.name.trim(), created_at: now() };
    folders().set(folder.id, folder);
    emit(ctx, project.workspaceId, "folder.created", { folder: folderRecord(folder, true) });
    return ok(folderRecord(folder, true), "Folder created.");
  });

  api.patch("/project/:projectId/folders/:folderId", ({ user, params, body }) => {
    const found = topFolder(user, params);
    return found.reply ?? changeFolder(ctx, user, found.item, found.workspaceId, body);
  });

  api.delete("/project/:projectId/folders/:folderId", ({ user, params }) => {
    const found = topFolder(user, params);
    if (found.reply) return found.reply;
    deleteFolderDeep(found.item.id);
    emit(ctx, found.workspaceId, "folder.deleted", { folder: { id: found.item.id, project_id: found.item.project_id, parent_id: null } });
    return ok(null, "Folder deleted.");
  });

  api.post("/project/:projectId/folders/:folderId/duplicate", ({ user, params, body }) => {
    const found = topFolder(user, params);
    return found.reply ?? duplicate(ctx, user, found.item, found.workspaceId, body);
  });

  api.post("/folder/:folderId/children", ({ user, params, body }) => {
    const parent = folderOf(user, params.folderId);
    if (parent.reply) return parent.reply;
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    const folder = { id: newId(), project_id: parent.item.project_id, parent_id: parent.item.id, name: body.name.trim(), created_at: now() };
    folders().set(folder.id, folder);
    emit(ctx, parent.workspaceId, "folder.created", { folder: folderRecord(folder, true) });
    return ok(folderRecord(folder, true), "Folder created.");
  });

  api.patch("/folder/:folderId/children/:childId", ({ user, params, body }) => {
    const found = childFolder(user, params);
    return found.reply ?? changeFolder(ctx, user, found.item, found.workspaceId, body);
  });

  api.delete("/folder/:folderId/children/:childId", ({ user, params }) => {
    const found = childFolder(user, params);
    if (found.reply) return found.reply;
    deleteFolderDeep(found.item.id);
    emit(ctx, found.workspaceId, "folder.deleted", { folder: { id: found.item.id, project_id: found.item.project_id, parent_id: found.item.parent_id } });
    return ok(null, "Folder deleted.");
  });

  api.post("/folder/:folderId/children/:childId/duplicate", ({ user, params, body }) => {
    const found = childFolder(user, params);
    return found.reply ?? duplicate(ctx, user, found.item, found.workspaceId, body);
  });
}
