// Saved requests of a folder: create, save, rename, move, delete, reorder, duplicate.
// The reorder path is routed before "/requests/:requestId" (literal segments win).

import { invalid, notFound, ok } from "../lib/http.mjs";
import { newId } from "../lib/state.mjs";
import {
  blank,
  copyRequest,
  deleteRequestDeep,
  emit,
  folderOf,
  nextOrder,
  pick,
  REQUEST_FIELDS,
  requestOf,
  requestRecord,
  requests,
} from "./tree_store.mjs";

function requestInFolder(user, params) {
  const folder = folderOf(user, params.folderId);
  if (folder.reply) return folder;
  const request = requestOf(user, params.requestId);
  if (request.reply) return request;
  if (request.item.folder_id !== folder.item.id) return { reply: notFound() };
  return request;
}

export default function register(api, ctx) {
  api.patch("/folder/:folderId/requests/reorder", ({ user, params, body }) => {
    const folder = folderOf(user, params.folderId);
    if (folder.reply) return folder.reply;
    if (!Array.isArray(body.order)) return invalid({ order: ["The order must be a list of request ids."] });
    const inFolder = [...requests().values()]
      .filter((r) => r.folder_id === folder.item.id)
      .sort((a, b) => a.order - b.order || a.id - b.id);
    const named = body.order.map(Number).filter((id) => inFolder.some((r) => r.id === id));
    const ordered = [...new Set(named)].map((id) => inFolder.find((r) => r.id === id));
    for (const r of inFolder) if (!ordered.includes(r)) ordered.push(r);
    ordered.forEach((r, index) => (r.order = index));
    const order = ordered.map((r) => r.id);
    emit(ctx, folder.workspaceId, "requests.reordered", { reorder: { folder_id: folder.item.id, order } });
    return ok({ folder_id: folder.item.id, order }, "Requests reordered.");
  });

  api.post("/folder/:folderId/requests", ({ user, params, body }) => {
    const folder = folderOf(user, params.folderId);
    if (folder.reply) return folder.reply;
    if (blank(body.name)) return invalid({ name: ["The name field is required."] });
    const request = {
      id: newId(),
      folder_id: folder.item.id,
      order: nextOrder(folder.item.id),
      method: "GET",
      url: "",
      ...pick(body, REQUEST_FIELDS),
    };
    requests().set(request.id, request);
    emit(ctx, folder.workspaceId, "request.created", { request: requestRecord(request, true) });
    return ok(requestRecord(request, true), "Request created.");
  });

  api.patch("/folder/:folderId/requests/:requestId", ({ user, params, body }) => {
    const found = requestInFolder(user, params);
    if (found.reply) return found.reply;
    if ("name" in body && blank(body.name)) return invalid({ name: ["The name field is required."] });
    if (body.folder_id !== undefined && body.folder_id !== null) {
      const target = folderOf(user, body.folder_id);
      if (target.reply) return target.reply;
      if (target.workspaceId !== found.workspaceId) return invalid({ folder_id: ["The folder is in another workspace."] });
      if (target.item.id !== found.item.folder_id) {
        found.item.folder_id = target.item.id;
        found.item.order = nextOrder(target.item.id);
      }
    }
    Object.assign(found.item, pick(body, REQUEST_FIELDS));
    emit(ctx, found.workspaceId, "request.updated", { request: requestRecord(found.item, true) });
    return ok(requestRecord(found.item, true), "Request updated.");
  });

  api.delete("/folder/:folderId/requests/:requestId", ({ user, params }) => {
    const found = requestInFolder(user, params);
    if (found.reply) return found.reply;
    deleteRequestDeep(found.item.id);
    emit(ctx, found.workspaceId, "request.deleted", { request: { id: found.item.id, folder_id: found.item.folder_id } });
    return ok(null, "Request deleted.");
  });

  api.post("/folder/:folderId/requests/:requestId/duplicate", ({ user, params, body }) => {
    const found = requestInFolder(user, params);
    if (found.reply) return found.reply;
    let folderId = found.item.folder_id;
    if (body.folder_id !== undefined && body.folder_id !== null) {
      const target = folderOf(user, body.folder_id);
      if (target.reply) return target.reply;
      if (target.workspaceId !== found.workspaceId) return invalid({ folder_id: ["The folder is in another workspace."] });
      folderId = target.item.id;
    }
    if ("name" in body && blank(body.name)) return invalid({ name: ["The name field is required."] });
    const copy = copyRequest(found.item, folderId, typeof body.name === "string" ? body.name.trim() : found.item.name);
    emit(ctx, found.workspaceId, "request.created", { request: requestRecord(copy, true) });
    return ok(requestRecord(copy, true), "Request duplicated.");
  });
}
