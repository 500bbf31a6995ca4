import { Plus, Trash2 } from "lucide-react";
import { useState } from "react";
import { type KeyValueRow, newLocalId } from "../editor_request";
import { bulkTextToRows, rowsToBulkText } from "./bulk_edit";
import { VariableInput } from "./VariableInput";

export type KeyValueTableProps = {
  rows: KeyValueRow[];
  onChange(rows: KeyValueRow[]): void;
  keyPlaceholder?: string;
  valuePlaceholder?: string;
  inputHistoryKeyPrefix?: string;
};

const columns = "grid grid-cols-[28px_minmax(0,1fr)_minmax(0,1fr)_minmax(120px,0.9fr)_40px]";
const cell = "flex h-8 items-center border-b border-r border-pm-border last:border-r-0";
// The cell draws the grid; the field inside only marks focus.
const field = "h-full w-full rounded-none border-transparent! bg-transparent! focus-within:border-pm-orange!";

/** Params and Headers: one editable row per entry; the whole list is reported on every change. */
export function KeyValueTable({ rows, onChange, keyPlaceholder = "Key", valuePlaceholder = "Value", inputHistoryKeyPrefix }: KeyValueTableProps) {
  const [bulkText, setBulkText] = useState<string | null>(null);
  const historyKey = (field: string, id: string) => (inputHistoryKeyPrefix ? `${inputHistoryKeyPrefix}:${field}:${id}` : undefined);
  const change = (id: string, patch: Partial<KeyValueRow>) => onChange(rows.map((r) => (r.id === id ? { ...r, ...patch } : r)));

  const bulkToggle = (
    <button
      type="button"
      className="text-xs font-medium text-pm-muted hover:text-pm-text"
      onClick={() => setBulkText(bulkText === null ? rowsToBulkText(rows) : null)}
    >
      {bulkText === null ? "Bulk Edit" : "Key-Value Edit"}
    </button>
  );

  if (bulkText !== null) {
    return (
      <div className="flex flex-col gap-2">
        <div className="flex justify-end">{bulkToggle}</div>
        <textarea
          aria-label="Bulk edit"
          className="pm-input min-h-[160px] w-full"
          spellCheck={false}
          placeholder={`${keyPlaceholder}: ${valuePlaceholder}\n// a disabled row`}
          value={bulkText}
          onChange={(e) => {
            setBulkText(e.target.value);
            onChange(bulkTextToRows(e.target.value, rows));
          }}
        />
        <p className="text-[11px] text-pm-dim">One entry per line as key: value. Lines starting with // are disabled.</p>
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-2">
      <div className="flex justify-end">{bulkToggle}</div>
      <div role="table" aria-label="Entries" className="overflow-hidden rounded-md border border-pm-border text-xs">
        <div role="row" className={`${columns} bg-pm-bg-2 text-[10.5px] font-semibold uppercase tracking-wide text-pm-dim`}>
          <span role="columnheader" className={cell} aria-label="Enabled" />
          <span role="columnheader" className={`${cell} px-2`}>Key</span>
          <span role="columnheader" className={`${cell} px-2`}>Value</span>
          <span role="columnheader" className={`${cell} px-2`}>Description</span>
          <span role="columnheader" className={cell} aria-label="Actions" />
        </div>
        {rows.length === 0 ? (
          <p className="px-3 py-4 text-center text-pm-dim">No entries yet. Add one below.</p>
        ) : (
          rows.map((row) => (
            <div role="row" key={row.id} className={`${columns} ${row.enabled ? "" : "opacity-60"}`}>
              <span role="cell" className={`${cell} justify-center`}>
                <input
                  type="checkbox"
                  className="h-3.5 w-3.5 accent-[var(--pm-orange)]"
                  aria-label={row.enabled ? "Disable row" : "Enable row"}
                  checked={row.enabled}
                  onChange={(e) => change(row.id, { enabled: e.target.checked })}
                />
              </span>
              <span role="cell" className={cell}>
                <VariableInput className={field} aria-label="Key" value={row.key} placeholder={keyPlaceholder} historyKey={historyKey("key", row.id)} onChange={(key) => change(row.id, { key })} />
              </span>
              <span role="cell" className={cell}>
                <VariableInput className={field} aria-label="Value" value={row.value} placeholder={valuePlaceholder} historyKey={historyKey("value", row.id)} onChange={(value) => change(row.id, { value })} />
              </span>
              <span role="cell" className={cell}>
                <VariableInput
                  className={field}
                  aria-label="Description"
                  value={row.comment ?? ""}
                  placeholder="Description"
                  historyKey={historyKey("description", row.id)}
                  onChange={(comment) => change(row.id, { comment })}
                />
              </span>
              <span role="cell" className={`${cell} justify-center`}>
                <button type="button" aria-label="Delete" className="rounded p-1 text-pm-dim hover:bg-pm-bg-3 hover:text-danger" onClick={() => onChange(rows.filter((r) => r.id !== row.id))}>
                  <Trash2 size={14} aria-hidden />
                </button>
              </span>
            </div>
          ))
        )}
      </div>
      <button
        type="button"
        className="inline-flex w-fit items-center gap-1 rounded-md px-2 py-1 text-xs font-medium text-pm-muted hover:bg-pm-bg-3 hover:text-pm-text"
        onClick={() => onChange([...rows, { id: newLocalId(), key: "", value: "", comment: "", enabled: true }])}
      >
        <Plus size={13} aria-hidden />
        Add Row
      </button>
    </div>
  );
}
