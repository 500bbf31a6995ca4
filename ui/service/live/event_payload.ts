// Reading live-event payloads: the service wraps records in several ways (JSON text, a
// `data` member, a model with `original`), and placement ids may sit in any wrapper.
import { isObject, unwrapModel } from "../normalisers";

type Obj = Record<string, unknown>;

export const EVENT_META_KEYS = [
  "folder_id",
  "folderId",
  "project_id",
  "projectId",
  "parent_id",
  "parentId",
  "request_id",
  "requestId",
] as const;

export type EventMeta = Partial<Record<(typeof EVENT_META_KEYS)[number], unknown>>;
export type EventResourceKey = "workspace" | "project" | "folder" | "request" | "example" | "environment" | "reorder";
export type EventRecord = { record: Obj | null; meta: EventMeta };

export function parseEventPayload(value: unknown): unknown {
  if (value === null || value === undefined) return value;
  if (typeof value === "string") {
    try {
      return parseEventPayload(JSON.parse(value));
    } catch {
      return value;
    }
  }
  if (typeof value !== "object") return value;
  const data = (value as Obj).data;
  if (typeof data === "string") {
    try {
      return parseEventPayload(JSON.parse(data));
    } catch {
      return value;
    }
  }
  if (typeof data === "object" && data !== null) return parseEventPayload(data);
  return value;
}

function copyMeta(value: Obj, meta: EventMeta): void {
  for (const key of EVENT_META_KEYS) {
    const v = value[key];
    if (v !== null && v !== undefined && (meta[key] === undefined || meta[key] === null)) meta[key] = v;
  }
}

export function collectEventMeta(value: unknown, meta: EventMeta): void {
  if (!isObject(value)) return;
  copyMeta(value, meta);
  if (isObject(value.original)) {
    if (isObject(value.original.data)) copyMeta(value.original.data, meta);
    copyMeta(value.original, meta);
  }
}

const FILLED_KEYS = ["headers", "params", "body", "auth", "auth_type", "auth_send", "body_type", "method", "url", "name"];

function isEmptyPlainObject(value: unknown): boolean {
  return isObject(value) && Object.getPrototypeOf(value) === Object.prototype && Object.keys(value).length === 0;
}

export function fillRequestFields(model: Obj, wrapper: unknown): Obj {
  const out: Obj = { ...model };
  if (!isObject(wrapper)) return out;
  for (const key of FILLED_KEYS) {
    const value = wrapper[key];
    if (value === undefined) continue;
    if (out[key] !== undefined && out[key] !== null) continue;
    if (key === "headers" && isEmptyPlainObject(value)) continue;
    out[key] = value;
  }
  return out;
}

export function eventRecord(payload: unknown, key: EventResourceKey): EventRecord {
  const parsed = parseEventPayload(payload);
  const meta: EventMeta = {};
  if (!isObject(parsed)) return { record: null, meta };
  collectEventMeta(parsed, meta);
  let candidate: unknown = parsed[key];
  if (candidate === undefined || candidate === null) {
    if (isObject(parsed.model)) candidate = parsed.model;
    else if (isObject(parsed.item)) candidate = parsed.item;
    else if (parsed.id !== null && parsed.id !== undefined) candidate = parsed;
    else candidate = undefined;
  }
  collectEventMeta(candidate, meta);
  if (isObject(candidate)) collectEventMeta(candidate.original, meta);
  const model = unwrapModel(candidate);
  if (!isObject(model)) return { record: null, meta };
  const record = fillRequestFields(model, candidate);
  collectEventMeta(record, meta);
  return { record, meta };
}
