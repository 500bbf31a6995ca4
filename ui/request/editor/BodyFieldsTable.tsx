// The rows of a form body: key, optional Text/File kind, value (or the picked file with
// Browse) and a description that is documentation only.
import { Plus, Trash2 } from "lucide-react";
import { emptyBodyFieldRow, type BodyFieldRow, type FieldType } from "../editor_request";
import { fileNameOfPath, pickLocalFile, rememberFilePath } from "../multipart_files";
import { VariableInput } from "./VariableInput";

type BodyFieldsTableProps = {
  rows: BodyFieldRow[];
  onChange: (rows: BodyFieldRow[]) => void;
  showTypeColumn: boolean;
  requestId?: string | number | null;
};

/** Choosing "text" forgets the picked file; choosing "file" keeps any path. */
export function withFieldType(row: BodyFieldRow, fieldType: FieldType): BodyFieldRow {
  if (fieldType === "text") {
    const { filePath: _dropped, ...rest } = row;
    return { ...rest, fieldType };
  }
  return { ...row, fieldType };
}

export function fileCellText(row: BodyFieldRow): string {
  return (row.value ?? "").trim() || fileNameOfPath(row.filePath ?? "");
}

const iconButton = "flex h-7 w-7 items-center justify-center rounded text-pm-muted hover:bg-pm-bg-3 hover:text-pm-text";

export function BodyFieldsTable({ rows, onChange, showTypeColumn, requestId }: BodyFieldsTableProps) {
  const columns = showTypeColumn
    ? "28px minmax(0,1fr) 108px minmax(0,1fr) minmax(120px,0.9fr) 40px"
    : "28px minmax(0,1fr) minmax(0,1fr) minmax(120px,0.9fr) 40px";
  const change = (index: number, next: BodyFieldRow) => onChange(rows.map((r, i) => (i === index ? next : r)));

  const browse = async (index: number) => {
    const picked = await pickLocalFile();
    if (!picked) return;
    const row = rows[index];
    if (requestId !== undefined && requestId !== null && requestId !== "") rememberFilePath(requestId, row, picked.path);
    change(index, { ...row, filePath: picked.path, value: picked.name });
  };

  return (
    <div className="flex flex-col gap-1 text-xs">
      <div className="grid items-center gap-1 px-1 text-[10px] font-semibold uppercase text-pm-dim" style={{ gridTemplateColumns: columns }}>
        <span />
        <span>Key</span>
        {showTypeColumn && <span>Type</span>}
        <span>Value</span>
        <span>Description</span>
        <span />
      </div>
      {rows.length === 0 && <p className="px-1 py-2 text-pm-muted">No body fields. Add one below.</p>}
      {rows.map((row, index) => {
        const kind = row.fieldType ?? "text";
        return (
          <div key={row.id} className="grid items-center gap-1 px-1" style={{ gridTemplateColumns: columns }}>
            <input
              type="checkbox"
              aria-label={row.enabled ? "Disable row" : "Enable row"}
              className="h-3.5 w-3.5 accent-[var(--pm-orange)]"
              checked={row.enabled}
              onChange={() => change(index, { ...row, enabled: !row.enabled })}
            />
            <VariableInput aria-label="Key" placeholder="key" value={row.key} onChange={(key) => change(index, { ...row, key })} />
            {showTypeColumn && (
              <div role="radiogroup" aria-label="Field type" className="flex h-8 rounded border border-pm-border p-0.5">
                {(["text", "file"] as const).map((choice) => (
                  <button
                    key={choice}
                    type="button"
                    role="radio"
                    aria-checked={kind === choice}
                    data-active={kind === choice ? "true" : undefined}
                    className="flex-1 rounded text-[11px] text-pm-muted data-[active=true]:bg-pm-bg-3 data-[active=true]:font-semibold data-[active=true]:text-pm-text"
                    onClick={() => kind !== choice && change(index, withFieldType(row, choice))}
                  >
                    {choice === "text" ? "Text" : "File"}
                  </button>
                ))}
              </div>
            )}
            {kind === "file" ? (
              <div className="flex min-w-0 items-center gap-1">
                <input
                  readOnly
                  aria-label="File"
                  className="h-8 min-w-0 flex-1 rounded border border-pm-border bg-pm-input px-2 font-mono text-pm-text"
                  value={fileCellText(row)}
                />
                <button
                  type="button"
                  className="h-8 shrink-0 rounded border border-pm-border px-2 text-[11px] hover:bg-pm-bg-3"
                  onClick={() => void browse(index)}
                >
                  Browse
                </button>
              </div>
            ) : (
              <VariableInput aria-label="Value" placeholder="value" value={row.value} onChange={(value) => change(index, { ...row, value })} />
            )}
            <VariableInput
              aria-label="Description"
              placeholder="Description"
              value={row.comment ?? ""}
              onChange={(comment) => change(index, { ...row, comment })}
            />
            <button type="button" aria-label="Delete" className={iconButton} onClick={() => onChange(rows.filter((_, i) => i !== index))}>
              <Trash2 size={14} />
            </button>
          </div>
        );
      })}
      <button
        type="button"
        className="mt-1 flex w-fit items-center gap-1 rounded px-2 py-1 text-[11px] font-medium text-pm-muted hover:bg-pm-bg-3 hover:text-pm-text"
        onClick={() => onChange([...rows, emptyBodyFieldRow()])}
      >
        <Plus size={12} /> Add Row
      </button>
    </div>
  );
}
