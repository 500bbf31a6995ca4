// The rows of the variables editor and how they follow the stored list.
import type { EnvironmentVariable, Id } from "../../service/records";

export interface VariableRow {
  /** Negative for a row the service has not stored yet. */
  id: number;
  name: string;
  value: string;
  origName: string;
  origValue: string;
}

export type DeferredChange =
  | { kind: "create"; name: string; value: string }
  | { kind: "update"; envId: Id; name: string; value: string };

/** The project's variables as [{id, name, value}] sorted by id: the editor's payload. */
export function variablesPayload(variables: readonly EnvironmentVariable[]): string {
  const list = variables
    .map((v) => ({ id: Number(v.id), name: String(v.name ?? ""), value: String(v.value ?? "") }))
    .sort((a, b) => a.id - b.id);
  return JSON.stringify(list);
}

export function rowsFromPayload(payload: string): VariableRow[] {
  if (!payload) return [];
  let list: unknown;
  try {
    list = JSON.parse(payload);
  } catch {
    return [];
  }
  if (!Array.isArray(list)) return [];
  return list
    .filter((v): v is Record<string, unknown> => typeof v === "object" && v !== null)
    .map((v) => {
      const name = String(v.name ?? "");
      const value = String(v.value ?? "");
      return { id: Number(v.id), name, value, origName: name, origValue: value };
    })
    .sort((a, b) => a.id - b.id);
}

/**
 * The rows after the stored list loaded again. A row whose stored name and value did not
 * change keeps what the user is typing into it; a row whose stored copy changed shows the
 * stored one; rows not yet stored stay at the end.
 */
export function mergeReloadedRows(current: readonly VariableRow[], payload: string): VariableRow[] {
  const byId = new Map(current.map((r) => [r.id, r]));
  const stored = rowsFromPayload(payload).map((fresh) => {
    const mine = byId.get(fresh.id);
    return mine && mine.origName === fresh.origName && mine.origValue === fresh.origValue ? mine : fresh;
  });
  return [...stored, ...current.filter((r) => r.id < 0)];
}

export const isChangedRow = (row: VariableRow) => row.name !== row.origName || row.value !== row.origValue;

let lastLocalId = 0;
/** A negative id from the current time, never the same twice in a run. */
export function newLocalVariableId(): number {
  lastLocalId = Math.min(lastLocalId - 1, -Date.now());
  return lastLocalId;
}

export function applyDeferredChange(rows: readonly VariableRow[], change: DeferredChange): VariableRow[] {
  if (change.kind === "update") {
    const index = rows.findIndex((r) => r.id === Number(change.envId) || r.name === change.name);
    if (index < 0) return [...rows];
    return rows.map((r, i) => (i === index ? { ...r, value: change.value } : r));
  }
  const name = change.name.trim();
  if (!name) return [...rows];
  const index = rows.findIndex((r) => r.name === name);
  if (index >= 0) return rows.map((r, i) => (i === index ? { ...r, value: change.value } : r));
  return [...rows, { id: newLocalVariableId(), name, value: change.value, origName: "", origValue: "" }];
}

/** The editor's rows as variables, for the value fields' lookup. */
export function rowsAsVariables(rows: readonly VariableRow[]): EnvironmentVariable[] {
  return rows.map((r) => ({ id: r.id, name: r.name, value: r.value }));
}
