// One row of the variables editor: the on/off dot, the name, the value and, on hover,
// the unsaved dot and the delete button.
import { Trash2 } from "lucide-react";
import type { KeyboardEvent } from "react";
import type { EnvironmentVariable } from "../../service/records";
import { VariableInput, type DeferredVariableChange } from "../editor/VariableInput";
import { isChangedRow, type VariableRow } from "./variable_rows";

type EnvironmentRowProps = {
  row: VariableRow;
  isActive: boolean;
  lookup: EnvironmentVariable[];
  columns: string;
  nameRef: (el: HTMLInputElement | null) => void;
  onNameKey: (e: KeyboardEvent<HTMLInputElement>) => void;
  onToggle: () => void;
  onEdit: (patch: Partial<Pick<VariableRow, "name" | "value">>) => void;
  onDeferred: (change: DeferredVariableChange) => void;
  onDelete: () => void;
};

export function EnvironmentRow(props: EnvironmentRowProps) {
  const { row, isActive } = props;
  const changed = isChangedRow(row);
  return (
    <div
      className="group grid items-center gap-2 rounded px-2 py-1 data-[changed=true]:bg-primary-50"
      style={{ gridTemplateColumns: props.columns, opacity: isActive ? 1 : 0.4 }}
      data-changed={changed ? "true" : undefined}
    >
      <button
        type="button"
        aria-label={isActive ? "Disable variable" : "Enable variable"}
        title={isActive ? "Active — click to disable" : "Disabled — click to enable"}
        className="flex h-6 w-6 items-center justify-center rounded-full hover:bg-pm-bg-3"
        onClick={props.onToggle}
      >
        <span className={isActive ? "h-2 w-2 rounded-full bg-pm-orange" : "h-2 w-2 rounded-full border border-pm-dim"} />
      </button>
      <input
        ref={props.nameRef}
        aria-label="Variable name"
        placeholder="VARIABLE_NAME"
        className="h-8 min-w-0 rounded border border-pm-border bg-pm-input px-2 font-mono text-xs text-pm-text outline-none placeholder:text-pm-dim focus:border-pm-orange"
        value={row.name}
        onChange={(e) => props.onEdit({ name: e.target.value })}
        onKeyDown={props.onNameKey}
      />
      <VariableInput
        aria-label="Current value"
        placeholder="(empty)"
        className={row.value.trim() === "" ? "italic" : undefined}
        value={row.value}
        onChange={(value) => props.onEdit({ value })}
        deferBackendSync
        onDeferredEnvSave={props.onDeferred}
        environmentOverrides={props.lookup}
      />
      <div className="flex items-center justify-end gap-1 opacity-0 group-hover:opacity-100 group-focus-within:opacity-100">
        {changed && <span title="Unsaved" className="h-1.5 w-1.5 rounded-full bg-pm-orange" />}
        <button
          type="button"
          aria-label="Delete variable"
          className="flex h-7 w-7 items-center justify-center rounded text-pm-muted hover:bg-pm-bg-3 hover:text-danger"
          onClick={props.onDelete}
        >
          <Trash2 size={14} />
        </button>
      </div>
    </div>
  );
}
