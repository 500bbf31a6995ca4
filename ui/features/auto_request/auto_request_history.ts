// The last run's rows of one project on this device, in web storage.
import type { Id } from "../../service/records";
import type { AutoRequestStatus, AutoRunRow } from "./run_targets";

export type AutoRequestHistoryEntry = {
  requestId: number;
  name: string;
  method: string;
  url: string;
  status: AutoRequestStatus;
  statusCode: number | null;
  message: string | null;
  durationMs: number | null;
};

const statuses: readonly AutoRequestStatus[] = ["idle", "running", "success", "error", "skipped"];

export function autoRequestHistoryKey(workspaceId: Id, projectId: Id): string {
  return `kobu-auto-request-history:${workspaceId}:${projectId}`;
}

function storage(): Storage | undefined {
  return typeof localStorage === "undefined" ? undefined : localStorage;
}

export function readAutoRequestHistory(workspaceId: Id, projectId: Id): AutoRequestHistoryEntry[] {
  try {
    const parsed: unknown = JSON.parse(storage()?.getItem(autoRequestHistoryKey(workspaceId, projectId)) ?? "");
    return Array.isArray(parsed) ? (parsed.filter((e) => typeof e === "object" && e !== null) as AutoRequestHistoryEntry[]) : [];
  } catch {
    return [];
  }
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

export function historyEntryOf(row: AutoRunRow): AutoRequestHistoryEntry {
  const request = row.target.request;
  return {
    requestId: row.target.requestId,
    name: text(request.name),
    method: text(request.method),
    url: text(request.url),
    status: row.status,
    statusCode: row.statusCode,
    message: row.message,
    durationMs: row.durationMs,
  };
}

export function writeAutoRequestHistory(workspaceId: Id, projectId: Id, rows: readonly AutoRunRow[]): void {
  try {
    storage()?.setItem(autoRequestHistoryKey(workspaceId, projectId), JSON.stringify(rows.map(historyEntryOf)));
  } catch {
    // a full or refused storage only loses the remembered results
  }
}

const numberOrNull = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;
const textOrNull = (value: unknown): string | null => (typeof value === "string" ? value : null);

/**
 * Rows take the stored outcome of their request (the last entry of several). A row left
 * "running" by a run that never finished (the application quit) shows as not run.
 */
export function mergeAutoRequestHistory(entries: readonly AutoRequestHistoryEntry[], rows: readonly AutoRunRow[]): AutoRunRow[] {
  if (entries.length === 0) return [...rows];
  const byId = new Map<number, AutoRequestHistoryEntry>();
  for (const entry of entries) byId.set(Number(entry.requestId), entry);
  return rows.map((row) => {
    const entry = byId.get(Number(row.target.requestId));
    if (!entry || entry.status === "running" || !statuses.includes(entry.status)) return row;
    return {
      ...row,
      status: entry.status,
      statusCode: numberOrNull(entry.statusCode),
      message: textOrNull(entry.message),
      durationMs: numberOrNull(entry.durationMs),
    };
  });
}
