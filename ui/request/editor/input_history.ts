// Per-field undo history of the variable-aware inputs. Histories are kept by key for the
// running front end so that a field unmounted by a tab or sub-tab switch finds its steps
// again; they are bounded so a long session does not grow without end.

export interface HistoryEntry {
  value: string;
  cursor: number;
}

export interface FieldHistory {
  entries: HistoryEntry[];
  index: number;
  /** Time in milliseconds of the last recorded change. */
  lastTs: number;
}

export const COALESCE_MS = 500;
export const MAX_ENTRIES_PER_FIELD = 200;
export const MAX_HISTORY_KEYS = 500;

const atEnd = (value: string): HistoryEntry => ({ value, cursor: value.length });

function copy(history: FieldHistory): FieldHistory {
  return { entries: history.entries.map((e) => ({ ...e })), index: history.index, lastTs: history.lastTs };
}

export function freshHistory(value: string): FieldHistory {
  return { entries: [atEnd(value)], index: 0, lastTs: 0 };
}

/** The history a field starts from, given what was stored for its key and its current value. */
export function openHistory(stored: FieldHistory | undefined, value: string): FieldHistory {
  if (!stored) return freshHistory(value);
  const history = copy(stored);
  if (history.entries.length === 0) return { ...history, entries: [atEnd(value)], index: 0 };
  const last = history.entries.length - 1;
  if (history.entries[last].value === value) return { ...history, index: last };
  for (let i = last - 1; i >= 0; i--) {
    if (history.entries[i].value === value) return { ...history, index: i };
  }
  history.entries.push(atEnd(value));
  return capEntries({ ...history, index: history.entries.length - 1 });
}

function capEntries(history: FieldHistory): FieldHistory {
  const extra = history.entries.length - MAX_ENTRIES_PER_FIELD;
  if (extra <= 0) return history;
  return { ...history, entries: history.entries.slice(extra), index: Math.max(0, history.index - extra) };
}

export function currentEntry(history: FieldHistory): HistoryEntry | undefined {
  return history.entries[history.index];
}

/** Typing coalesces when the text grew or shrank by at most one character. */
export function typingCoalesces(history: FieldHistory, nextText: string): boolean {
  const current = currentEntry(history);
  return !!current && Math.abs(current.value.length - nextText.length) <= 1;
}

export function recordChange(
  history: FieldHistory,
  value: string,
  cursor: number,
  coalesce: boolean,
  now: number,
): FieldHistory {
  const entries = history.entries.slice(0, history.index + 1).map((e) => ({ ...e }));
  const merge = coalesce && now - history.lastTs < COALESCE_MS && entries.length > 0;
  if (merge) entries[entries.length - 1] = { value, cursor };
  else entries.push({ value, cursor });
  return capEntries({ entries, index: entries.length - 1, lastTs: now });
}

/** A value written from outside the field (the request replaced, another field). */
export function outsideChange(history: FieldHistory, value: string, keyed: boolean, now: number): FieldHistory {
  if (currentEntry(history)?.value === value) return history;
  if (!keyed) return freshHistory(value);
  return recordChange(history, value, value.length, false, now);
}

export function undoStep(history: FieldHistory): FieldHistory | null {
  return history.index > 0 ? { ...copy(history), index: history.index - 1 } : null;
}

export function redoStep(history: FieldHistory): FieldHistory | null {
  return history.index < history.entries.length - 1 ? { ...copy(history), index: history.index + 1 } : null;
}

// The store: a map kept in use order, so the keys used longest ago go first.
const store = new Map<string, FieldHistory>();

export function loadInputHistory(key: string): FieldHistory | undefined {
  const stored = store.get(key);
  return stored ? copy(stored) : undefined;
}

export function saveInputHistory(key: string, history: FieldHistory): void {
  store.delete(key);
  store.set(key, copy(capEntries(history)));
  while (store.size > MAX_HISTORY_KEYS) {
    const oldest = store.keys().next().value;
    if (oldest === undefined) break;
    store.delete(oldest);
  }
}

/** Drops every stored history whose key begins with the prefix. */
export function clearInputHistory(prefix: string): void {
  for (const key of [...store.keys()]) {
    if (key.startsWith(prefix)) store.delete(key);
  }
}

export function storedHistoryKeys(): string[] {
  return [...store.keys()];
}
