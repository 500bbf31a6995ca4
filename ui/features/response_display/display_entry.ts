// Display entries and the pure operations of the response display cache.

import { prettyJson } from "../../request/commented_json";
import type { DisplayResponse } from "../../request/example_response";

export type ResponseDisplayKey = string;

export interface StoredFailedRequest {
  method: string;
  url: string;
}

/** A response restored from a stored copy whose body was cut carries `bodyCut`. */
export type CachedResponse = DisplayResponse & { bodyCut?: boolean };

export interface ResponseDisplayEntry {
  response: CachedResponse | null;
  errorMessage: string | null;
  failedRequest: StoredFailedRequest | null;
  cancelled: boolean;
}

export type DisplayOrderAndEntries = {
  order: ResponseDisplayKey[];
  entries: Record<ResponseDisplayKey, ResponseDisplayEntry>;
};

export const MAX_DISPLAY_ENTRIES = 50;
export const MAX_CACHED_BODY_UNITS = 48_000;
export const TRUNCATION_SUFFIX = "\n\u2026 [truncated for storage]";

export const emptyDisplayEntry: ResponseDisplayEntry = {
  response: null,
  errorMessage: null,
  failedRequest: null,
  cancelled: false,
};

type TabKeyFields = { id: string; requestId?: unknown; exampleId?: unknown };

function present(id: unknown): boolean {
  return id !== undefined && id !== null;
}

export function responseDisplayKeyOf(tab: TabKeyFields): ResponseDisplayKey {
  if (present(tab.exampleId)) return `example:${String(tab.exampleId)}`;
  if (present(tab.requestId)) return `request:${String(tab.requestId)}`;
  return `tab:${tab.id}`;
}

export function hasDisplayContent(entry: Partial<ResponseDisplayEntry> | null | undefined): boolean {
  if (!entry) return false;
  return Boolean(entry.response) || (entry.errorMessage !== null && entry.errorMessage !== undefined) || entry.cancelled === true;
}

/** The first `limit` UTF-16 units of `text`, one shorter when the cut would split a surrogate pair. */
export function cutAtUnits(text: string, limit: number): string {
  if (text.length <= limit) return text;
  let end = limit;
  const last = text.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return text.slice(0, end);
}

/** The body as stored: cut to the unit limit with the suffix appended when longer. */
export function cutStoredBody(body: string): string {
  if (body.length <= MAX_CACHED_BODY_UNITS) return body;
  // A copy that was cut before (restored, then stored again) stays as it is.
  if (isCutBody(body) && body.length - TRUNCATION_SUFFIX.length <= MAX_CACHED_BODY_UNITS) return body;
  return cutAtUnits(body, MAX_CACHED_BODY_UNITS) + TRUNCATION_SUFFIX;
}

export function isCutBody(body: string): boolean {
  return body.endsWith(TRUNCATION_SUFFIX);
}

/** The eight stored members of a response, nothing else (the back end reads exactly these). */
function storedResponse(response: DisplayResponse, body: string): DisplayResponse {
  return {
    status: response.status,
    statusText: response.statusText,
    ok: response.ok,
    timeMs: response.timeMs,
    sizeBytes: response.sizeBytes,
    headers: response.headers,
    body,
    contentType: response.contentType,
  };
}

/**
 * The copy of an entry that leaves the page (back end or web storage): a JSON body
 * pretty-printed, then cut. `pretty` lets large bodies be formatted elsewhere.
 */
export function normaliseDisplayEntry(
  entry: ResponseDisplayEntry,
  pretty: (body: string) => string | null = prettyJson,
): ResponseDisplayEntry {
  const response = entry.response;
  if (!response) return { ...entry, response: null };
  let body = typeof response.body === "string" ? response.body : "";
  if (body !== "") {
    const formatted = pretty(body);
    if (formatted !== null && formatted !== body) body = formatted;
  }
  return { ...entry, response: storedResponse(response, cutStoredBody(body)) };
}

/** An entry read back from a stored copy, its response marked when its body was cut. */
export function markRestoredEntry(entry: ResponseDisplayEntry): ResponseDisplayEntry {
  const response = entry.response;
  if (!response || typeof response.body !== "string" || !isCutBody(response.body)) return entry;
  return { ...entry, response: { ...response, bodyCut: true } };
}

export function promoteDisplayKey(order: readonly ResponseDisplayKey[], key: ResponseDisplayKey): ResponseDisplayKey[] {
  return [...order.filter((k) => k !== key), key];
}

export function trimDisplayStore(
  order: readonly ResponseDisplayKey[],
  entries: Record<ResponseDisplayKey, ResponseDisplayEntry>,
): DisplayOrderAndEntries {
  const nextOrder = [...order];
  const nextEntries = { ...entries };
  while (nextOrder.length > MAX_DISPLAY_ENTRIES) {
    const dropped = nextOrder.shift()!;
    delete nextEntries[dropped];
  }
  return { order: nextOrder, entries: nextEntries };
}

/**
 * Lays the update over the held entry. The held copy keeps the body exactly as it
 * arrived; only the mirrored copy is formatted and cut (`normaliseDisplayEntry`).
 */
export function mergeDisplayEntry(
  state: DisplayOrderAndEntries,
  key: ResponseDisplayKey,
  update: Partial<ResponseDisplayEntry>,
): DisplayOrderAndEntries & { entry: ResponseDisplayEntry | null } {
  const base = state.entries[key] ?? emptyDisplayEntry;
  const pick = <F extends keyof ResponseDisplayEntry>(field: F): ResponseDisplayEntry[F] =>
    field in update ? (update[field] as ResponseDisplayEntry[F]) : base[field];
  const merged: ResponseDisplayEntry = {
    response: pick("response") ?? null,
    errorMessage: pick("errorMessage") ?? null,
    failedRequest: pick("failedRequest") ?? null,
    cancelled: pick("cancelled") === true,
  };
  if (!hasDisplayContent(merged)) {
    const entries = { ...state.entries };
    delete entries[key];
    return { order: state.order.filter((k) => k !== key), entries, entry: null };
  }
  const trimmed = trimDisplayStore(promoteDisplayKey(state.order, key), { ...state.entries, [key]: merged });
  return { ...trimmed, entry: trimmed.entries[key] ?? null };
}
