// The "Environments" tab: the current project's variables, edited here and saved with
// the service in one go.
import { useRef, useState, type KeyboardEvent } from "react";
import { Button, Spinner } from "@heroui/react";
import { Check, Plus, X } from "lucide-react";
import type { Id } from "../../service/records";
import { ConfirmDialog } from "../../shell/dialogs/ConfirmDialog";
import { isEnterKey } from "../../workspace/keyboard";
import { VariableInput } from "../editor/VariableInput";
import { EnvironmentRow } from "./EnvironmentRow";
import { useEnvironmentsEditor, type EnvironmentsEditorInputs } from "./useEnvironmentsEditor";
import { rowsAsVariables, type VariableRow } from "./variable_rows";

export type EnvironmentsEditorProps = EnvironmentsEditorInputs & {
  projectName?: string | null;
  isEnvironmentActive: (id: Id) => boolean;
  onToggleEnvironmentActive: (id: Id, active: boolean) => void;
};

const COLUMNS = "28px minmax(0,1fr) minmax(0,1.4fr) 64px";

export function EnvironmentsEditor(props: EnvironmentsEditorProps) {
  const editor = useEnvironmentsEditor(props);
  const [deleting, setDeleting] = useState<VariableRow | null>(null);
  const nameBoxes = useRef(new Map<number, HTMLInputElement>());
  const hasProject = props.projectId !== null && props.projectId !== undefined && props.projectId !== "";
  const lookup = rowsAsVariables(editor.rows);
  const count = editor.rows.length;

  const moveFocus = (index: number) => (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    const next = editor.rows[index + (e.key === "ArrowDown" ? 1 : -1)];
    if (!next) return;
    e.preventDefault();
    nameBoxes.current.get(next.id)?.focus();
  };
  const newRowKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (isEnterKey(e)) {
      e.preventDefault();
      if (editor.canSave) void editor.save();
    } else if (e.key === "Escape") {
      e.preventDefault();
      editor.closeNewRow();
    }
  };

  return (
    <section aria-label="Environments" className="flex h-full min-h-0 flex-col bg-pm-bg text-pm-text">
      <header className="flex items-center justify-between border-b border-pm-border px-4 py-3">
        <div className="min-w-0">
          <h2 className="text-sm font-semibold">Environments</h2>
          {hasProject && (
            <p className="truncate text-[11px] text-pm-muted">
              {props.projectName || "Project"}
              {count > 0 && ` · ${count} ${count === 1 ? "variable" : "variables"}`}
            </p>
          )}
        </div>
        <Button size="sm" className="bg-pm-orange font-semibold text-white" isDisabled={!editor.canSave} isLoading={editor.saving} onPress={() => void editor.save()}>
          Save
        </Button>
      </header>
      {!hasProject && !props.isWorkspaceLoading ? (
        <p className="p-6 text-center text-xs text-pm-muted">Open a request or select a project to manage environment variables.</p>
      ) : (
        <div className="flex min-h-0 flex-1 flex-col gap-1 overflow-y-auto p-3 text-xs">
          <div className="grid gap-2 px-2 text-[10px] font-semibold uppercase text-pm-dim" style={{ gridTemplateColumns: COLUMNS }}>
            <span />
            <span>Variable</span>
            <span>Current Value</span>
            <span />
          </div>
          {props.isWorkspaceLoading ? (
            <div className="flex justify-center p-6">
              <Spinner size="sm" aria-label="Loading variables" />
            </div>
          ) : (
            <>
              {count === 0 && !editor.newOpen && (
                <div className="flex flex-col items-center gap-2 p-6 text-pm-muted">
                  <p>No variables yet</p>
                  <Button size="sm" variant="bordered" startContent={<Plus size={14} />} onPress={editor.openNewRow}>
                    Add variable
                  </Button>
                </div>
              )}
              {editor.rows.map((row, index) => (
                <EnvironmentRow
                  key={row.id}
                  row={row}
                  columns={COLUMNS}
                  isActive={props.isEnvironmentActive(row.id)}
                  lookup={lookup}
                  nameRef={(el) => (el ? nameBoxes.current.set(row.id, el) : nameBoxes.current.delete(row.id))}
                  onNameKey={moveFocus(index)}
                  onToggle={() => props.onToggleEnvironmentActive(row.id, !props.isEnvironmentActive(row.id))}
                  onEdit={(patch) => editor.editRow(row.id, patch)}
                  onDeferred={editor.applyDeferred}
                  onDelete={() => setDeleting(row)}
                />
              ))}
              {editor.newOpen ? (
                <div className="grid items-center gap-2 rounded px-2 py-1" style={{ gridTemplateColumns: COLUMNS }}>
                  <span />
                  <input
                    autoFocus
                    aria-label="New variable name"
                    placeholder="VARIABLE_NAME"
                    className="h-8 min-w-0 rounded border border-pm-border bg-pm-input px-2 font-mono text-xs outline-none placeholder:text-pm-dim focus:border-pm-orange"
                    value={editor.newName}
                    onChange={(e) => editor.setNewName(e.target.value)}
                    onKeyDown={newRowKey}
                  />
                  <VariableInput
                    aria-label="New variable value"
                    placeholder="(empty)"
                    value={editor.newValue}
                    onChange={editor.setNewValue}
                    onEnter={() => editor.canSave && void editor.save()}
                    environmentOverrides={lookup}
                    deferBackendSync
                    onDeferredEnvSave={editor.applyDeferred}
                  />
                  <div className="flex items-center justify-end gap-1">
                    <button type="button" aria-label="Save variable" disabled={!editor.canSave} className="flex h-7 w-7 items-center justify-center rounded text-pm-orange hover:bg-pm-bg-3 disabled:opacity-40" onClick={() => void editor.save()}>
                      <Check size={14} />
                    </button>
                    <button type="button" aria-label="Cancel" className="flex h-7 w-7 items-center justify-center rounded text-pm-muted hover:bg-pm-bg-3" onClick={editor.closeNewRow}>
                      <X size={14} />
                    </button>
                  </div>
                </div>
              ) : (
                count > 0 && (
                  <button type="button" className="mt-1 flex items-center justify-center gap-1 rounded border border-dashed border-pm-border py-2 text-pm-muted hover:text-pm-text" onClick={editor.openNewRow}>
                    <Plus size={14} /> Add variable
                  </button>
                )
              )}
            </>
          )}
        </div>
      )}
      <ConfirmDialog
        isOpen={deleting !== null}
        title="Delete variable"
        description={`Remove variable "${deleting?.name ?? ""}" from project "${props.projectName || "this project"}"? This cannot be undone.`}
        confirmLabel="Delete"
        cancelLabel="Cancel"
        confirmColor="danger"
        isConfirmLoading={editor.deleting}
        onOpenChange={(open) => !open && setDeleting(null)}
        onConfirm={() => (deleting ? editor.deleteRow(deleting) : undefined)}
      />
    </section>
  );
}
