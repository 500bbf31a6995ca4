// Saving the variables editor: one call at a time over the rows as they were when Save
// was pressed. Every call reloads the workspace tree (and live changes may arrive), so the
// loop never reads the live rows; it only reports each saved row back to them.
import { resourceOf } from "../../service/normalisers";
import { isChangedRow, newLocalVariableId, type VariableRow } from "./variable_rows";

export type VariableCalls = {
  create(body: { name: string; value: string }): Promise<unknown>;
  update(body: { envId: number; name: string; value: string }): Promise<unknown>;
};

export type SaveReports = {
  /** A row of the snapshot was stored under `saved.id` with these name and value. */
  rowSaved(snapshotRow: VariableRow, saved: { id: number; name: string; value: string }): void;
  newRowSaved(row: VariableRow): void;
  nameRequired(): void;
  failed(failure: unknown): void;
  done(): void;
};

function createdId(answer: unknown): number | null {
  const id = Number(resourceOf(answer)?.id);
  return Number.isFinite(id) ? id : null;
}

/** True when every changed row and the new row were saved. */
export async function saveVariableRows(
  snapshot: readonly VariableRow[],
  pendingNew: { name: string; value: string } | null,
  calls: VariableCalls,
  reports: SaveReports,
): Promise<boolean> {
  let nameMissing = false;
  try {
    for (const row of snapshot.filter(isChangedRow)) {
      const name = row.name.trim();
      if (!name) {
        reports.nameRequired();
        nameMissing = true;
        continue;
      }
      if (row.id < 0) {
        const answer = await calls.create({ name, value: row.value });
        reports.rowSaved(row, { id: createdId(answer) ?? row.id, name, value: row.value });
      } else {
        await calls.update({ envId: row.id, name, value: row.value });
        reports.rowSaved(row, { id: row.id, name, value: row.value });
      }
    }
    if (pendingNew) {
      const name = pendingNew.name.trim();
      const answer = await calls.create({ name, value: pendingNew.value });
      const id = createdId(answer) ?? newLocalVariableId();
      reports.newRowSaved({ id, name, value: pendingNew.value, origName: name, origValue: pendingNew.value });
    }
  } catch (failure) {
    reports.failed(failure);
    return false;
  }
  if (nameMissing) return false;
  reports.done();
  return true;
}

/** The live rows after one snapshot row was saved; text typed into it since Save stays. */
export function applySavedRow(
  rows: readonly VariableRow[],
  snapshotRow: VariableRow,
  saved: { id: number; name: string; value: string },
): VariableRow[] {
  const index = rows.findIndex((r) => r.id === snapshotRow.id);
  if (index < 0) return [...rows];
  const current = rows[index];
  const next: VariableRow = {
    id: saved.id,
    name: current.name === snapshotRow.name ? saved.name : current.name,
    value: current.value,
    origName: saved.name,
    origValue: saved.value,
  };
  // A reload may already have brought the stored copy of a just-created row.
  return rows.flatMap((r, i) => (i === index ? [next] : r.id === saved.id ? [] : [r]));
}

export function appendSavedRow(rows: readonly VariableRow[], row: VariableRow): VariableRow[] {
  return [...rows.filter((r) => r.id !== row.id), row];
}
