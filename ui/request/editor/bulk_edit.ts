// The bulk-edit text of a key-value table: one "key: value" line per row, a disabled row
// behind "// ". Reading the text back keeps the id and description of the row that held
// the same key, so editing in bulk does not lose them.

import { type KeyValueRow, newLocalId } from "../editor_request";

const DISABLED = "// ";

export function rowsToBulkText(rows: readonly KeyValueRow[]): string {
  return rows
    .filter((r) => r.key !== "" || r.value !== "")
    .map((r) => (r.enabled ? "" : DISABLED) + r.key + ": " + r.value)
    .join("\n");
}

export function bulkTextToRows(text: string, previous: readonly KeyValueRow[]): KeyValueRow[] {
  const unused = [...previous];
  const rows: KeyValueRow[] = [];
  for (const rawLine of text.split(/\r?\n/)) {
    let line = rawLine.trim();
    if (!line) continue;
    let enabled = true;
    if (line.startsWith("//")) {
      enabled = false;
      line = line.slice(2).trim();
      if (!line) continue;
    }
    const colon = line.indexOf(":");
    const key = (colon === -1 ? line : line.slice(0, colon)).trim();
    const value = colon === -1 ? "" : line.slice(colon + 1).trim();
    const at = unused.findIndex((r) => r.key === key);
    const before = at === -1 ? null : unused.splice(at, 1)[0];
    rows.push({ id: before?.id ?? newLocalId(), key, value, enabled, comment: before?.comment ?? "" });
  }
  return rows;
}
