// Applies one live event of a workspace's channel to the cached tree and workspace list.
// Every effect is an upsert, guarded append, merge, re-order or removal by id, because
// the service also sends a member's own changes back to that member.
import type { QueryClient } from "@tanstack/react-query";
import { cancelPendingReorder, emitExampleEvent, emitRequestEvent, shouldSkipReorderBroadcast } from "../../workspace/tree/request_reorder";
import { sameId } from "../../workspace/tree_helpers";
import {
  moveCachedExample,
  removeCachedExample,
  removeCachedRequest,
  reorderCachedRequests,
  updateCachedRequest,
  upsertCachedExample,
  upsertCachedRequest,
} from "../cache_updaters";
import { mergeExample } from "../example_merge";
import { idField, isObject, normaliseExample, toNumber } from "../normalisers";
import { exampleQueryKey, workspaceQueryKey } from "../query_keys";
import type { Folder, Project, SavedRequest } from "../records";
import { findRequestPath } from "../tree_edits";
import { eventRecord, parseEventPayload, type EventRecord, type EventResourceKey } from "./event_payload";
import * as structure from "./live_structure_events";

type Obj = Record<string, unknown>;
type Id = number;

export const liveEventNames = [
  "workspace.created",
  "workspace.updated",
  "workspace.deleted",
  "project.imported",
  "project.created",
  "project.updated",
  "project.deleted",
  "folder.created",
  "folder.updated",
  "folder.deleted",
  "request.created",
  "request.updated",
  "request.deleted",
  "requests.reordered",
  "example.created",
  "example.updated",
  "example.deleted",
  "environment.created",
  "environment.updated",
  "environment.deleted",
] as const;

export type LiveEventName = (typeof liveEventNames)[number];

const member = (payload: unknown, key: string): unknown => (isObject(payload) ? payload[key] : undefined);
const numberOf = (...values: unknown[]): number | undefined => {
  for (const value of values) {
    const n = toNumber(value);
    if (n !== undefined) return n;
  }
  return undefined;
};

function requestCreated(client: QueryClient, w: Id, { record, meta }: EventRecord): void {
  const folder = idField(record, meta, "folder_id", "folderId");
  if (!record || typeof folder !== "number") return;
  cancelPendingReorder(folder);
  upsertCachedRequest(client, w, folder, record);
  const requestId = toNumber(record.id);
  if (requestId !== undefined) emitRequestEvent({ workspaceId: w, requestId, event: "request.created" });
}

function requestUpdated(client: QueryClient, w: Id, { record, meta }: EventRecord): void {
  const id = toNumber(record?.id);
  if (!record || id === undefined) return;
  const folder = idField(record, meta, "folder_id", "folderId");
  updateCachedRequest(client, w, id, record, typeof folder === "number" ? { toFolderId: folder } : {});
  emitRequestEvent({ workspaceId: w, requestId: id, event: "request.updated" });
}

function requestDeleted(client: QueryClient, w: Id, { record }: EventRecord, payload: unknown): void {
  const id = numberOf(record?.id, member(payload, "request_id"), member(payload, "requestId"));
  if (id === undefined) return;
  const folder = numberOf(member(payload, "folder_id"), member(payload, "folderId"), record?.folder_id);
  if (folder !== undefined) {
    removeCachedRequest(client, w, folder, id);
    return;
  }
  const found = findRequestPath(structure.cachedTree(client, w), id);
  if (found) removeCachedRequest(client, w, Number(found.folder.id), id);
}

function requestsReordered(client: QueryClient, w: Id, { record }: EventRecord, payload: unknown): void {
  let reorder: unknown = record ?? member(payload, "reorder");
  if (isObject(reorder) && isObject(reorder.data)) reorder = reorder.data;
  if (!isObject(reorder)) return;
  const folder = numberOf(reorder.folder_id, reorder.folderId);
  const order = (Array.isArray(reorder.order) ? reorder.order : []).map(toNumber).filter((n): n is number => n !== undefined);
  if (folder === undefined || order.length === 0) return;
  if (shouldSkipReorderBroadcast(folder)) return;
  reorderCachedRequests(client, w, folder, order);
}

function allRequests(client: QueryClient, w: Id): SavedRequest[] {
  const out: SavedRequest[] = [];
  const walk = (folders: Folder[]) => {
    for (const f of folders) {
      out.push(...(Array.isArray(f.requests) ? f.requests : []));
      walk(Array.isArray(f.children) ? f.children : []);
    }
  };
  const projects: Project[] = structure.cachedTree(client, w)?.projects ?? [];
  for (const p of projects) walk(Array.isArray(p.folders) ? p.folders : []);
  return out;
}

function exampleHolder(client: QueryClient, w: Id, exampleId: Id): number | undefined {
  const holder = allRequests(client, w).find((r) => (Array.isArray(r.examples) ? r.examples : []).some((e) => sameId(e.id, exampleId)));
  return holder ? Number(holder.id) : undefined;
}

function exampleCreated(client: QueryClient, w: Id, { record, meta }: EventRecord): void {
  const requestId = idField(record, meta, "request_id", "requestId");
  if (!record || typeof requestId !== "number") return;
  upsertCachedExample(client, w, requestId, record);
  const exampleId = toNumber(record.id);
  if (exampleId !== undefined) emitExampleEvent({ workspaceId: w, requestId, exampleId, event: "example.created" });
}

function applyExample(client: QueryClient, w: Id, requestId: Id, id: Id, record: Obj): void {
  upsertCachedExample(client, w, requestId, record);
  client.setQueryData(exampleQueryKey(requestId, id), (cached: unknown) =>
    isObject(cached) ? mergeExample(cached, record) : normaliseExample(record),
  );
}

function exampleUpdated(client: QueryClient, w: Id, { record, meta }: EventRecord): void {
  const id = toNumber(record?.id);
  if (!record || id === undefined) return;
  const named = idField(record, meta, "request_id", "requestId");
  const namedId = typeof named === "number" ? named : undefined;
  const holder = exampleHolder(client, w, id);
  if (holder !== undefined && namedId !== undefined && holder !== namedId) {
    moveCachedExample(client, w, id, holder, namedId);
    applyExample(client, w, namedId, id, record);
  } else if (namedId !== undefined) applyExample(client, w, namedId, id, record);
  else if (holder !== undefined) applyExample(client, w, holder, id, record);
  else return;
  emitExampleEvent({ workspaceId: w, requestId: namedId ?? holder!, exampleId: id, event: "example.updated" });
}

function exampleDeleted(client: QueryClient, w: Id, { record, meta }: EventRecord, payload: unknown): void {
  const id = numberOf(record?.id, member(payload, "example_id"), member(payload, "exampleId"));
  if (id === undefined) return;
  const named = idField(record ?? {}, meta, "request_id", "requestId");
  const requestId = typeof named === "number" ? named : numberOf(member(payload, "request_id"), member(payload, "requestId"));
  const target = requestId ?? exampleHolder(client, w, id);
  if (target !== undefined) removeCachedExample(client, w, target, id);
}

type Effect = (client: QueryClient, w: Id, event: EventRecord, payload: unknown) => void;

const EFFECTS: Record<LiveEventName, [EventResourceKey | null, Effect]> = {
  "workspace.created": ["workspace", (c, _w, e) => structure.workspaceCreated(c, e)],
  "workspace.updated": ["workspace", structure.workspaceUpdated],
  "workspace.deleted": [null, (c, w) => structure.workspaceDeleted(c, w)],
  "project.imported": [null, (c, w) => void c.invalidateQueries({ queryKey: workspaceQueryKey(w), exact: true })],
  "project.created": ["project", structure.projectCreated],
  "project.updated": ["project", structure.projectUpdated],
  "project.deleted": ["project", structure.projectDeleted],
  "folder.created": ["folder", structure.folderCreated],
  "folder.updated": ["folder", structure.folderUpdated],
  "folder.deleted": ["folder", structure.folderDeleted],
  "request.created": ["request", requestCreated],
  "request.updated": ["request", requestUpdated],
  "request.deleted": ["request", requestDeleted],
  "requests.reordered": ["reorder", requestsReordered],
  "example.created": ["example", exampleCreated],
  "example.updated": ["example", exampleUpdated],
  "example.deleted": ["example", exampleDeleted],
  "environment.created": ["environment", (c, w, e) => structure.environmentChanged(c, w, e, true)],
  "environment.updated": ["environment", (c, w, e) => structure.environmentChanged(c, w, e, false)],
  "environment.deleted": ["environment", structure.environmentDeleted],
};

export function isLiveEventName(name: string): name is LiveEventName {
  return Object.prototype.hasOwnProperty.call(EFFECTS, name);
}

export function LiveSyncApplier(client: QueryClient, workspaceId: Id | string, eventName: string, payload: unknown): void {
  const name = eventName.startsWith(".") ? eventName.slice(1) : eventName;
  if (!isLiveEventName(name)) return;
  const w = Number(workspaceId);
  if (!Number.isFinite(w)) return;
  const parsed = parseEventPayload(payload);
  const [key, effect] = EFFECTS[name];
  const record: EventRecord = key ? eventRecord(parsed, key) : { record: null, meta: {} };
  effect(client, w, record, parsed);
}
