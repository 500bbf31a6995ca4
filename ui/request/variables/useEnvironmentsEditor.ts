// Wires the variables editor: its rows, the new-row form, save, discard and delete.
import { useEffect, useRef, useState } from "react";
import { errorText } from "../../service/api_client";
import type { Id } from "../../service/records";
import { useCreateEnvironmentVariable, useDeleteEnvironmentVariable, useUpdateEnvironmentVariable } from "../../service/mutations";
import { error as errorToast, success } from "../../shell/toasts";
import { appendSavedRow, applySavedRow, saveVariableRows } from "./save_variable_rows";
import {
  applyDeferredChange,
  isChangedRow,
  mergeReloadedRows,
  rowsFromPayload,
  type DeferredChange,
  type VariableRow,
} from "./variable_rows";

export type EnvironmentsEditorInputs = {
  workspaceId: Id | null | undefined;
  projectId: Id | null | undefined;
  isWorkspaceLoading: boolean;
  environmentsRevision: number;
  environmentsPayload: string;
  onRegisterSaveShortcut: (save: (() => Promise<boolean>) | null) => void;
  onRegisterDiscard: (discard: (() => void) | null) => void;
  onDirtyChange: (dirty: boolean) => void;
  onSavingChange: (saving: boolean) => void;
};

const present = (id: Id | null | undefined): id is Id => id !== null && id !== undefined && id !== "";

export function useEnvironmentsEditor(inputs: EnvironmentsEditorInputs) {
  const { workspaceId, projectId, isWorkspaceLoading, environmentsRevision, environmentsPayload } = inputs;
  const wid = present(workspaceId) ? workspaceId : null;
  const pid = present(projectId) ? projectId : null;
  const create = useCreateEnvironmentVariable(wid, pid);
  const update = useUpdateEnvironmentVariable(wid, pid);
  const remove = useDeleteEnvironmentVariable(wid, pid);
  const [rows, setRows] = useState<VariableRow[]>([]);
  const [newOpen, setNewOpen] = useState(false);
  const [newName, setNewName] = useState("");
  const [newValue, setNewValue] = useState("");
  const [saving, setSaving] = useState(false);
  const loadedScope = useRef<string | null>(null);

  useEffect(() => {
    if (wid === null || pid === null || isWorkspaceLoading) return;
    const scope = `${wid}:${pid}`;
    const sameScope = loadedScope.current === scope;
    loadedScope.current = scope;
    setRows((current) => (sameScope ? mergeReloadedRows(current, environmentsPayload) : rowsFromPayload(environmentsPayload)));
  }, [wid, pid, isWorkspaceLoading, environmentsRevision, environmentsPayload]);

  const changed = rows.filter(isChangedRow);
  const pendingNew = newOpen && newName.trim() !== "";
  const hasChanges = changed.length > 0 || pendingNew;
  const running = saving || create.isPending || update.isPending;
  const canSave = pid !== null && hasChanges && !running;

  const closeNewRow = () => {
    setNewOpen(false);
    setNewName("");
    setNewValue("");
  };

  const save = async (): Promise<boolean> => {
    if (pid === null) {
      errorToast("No active project");
      return false;
    }
    if (!hasChanges) return false;
    setSaving(true);
    try {
      return await saveVariableRows(rows, pendingNew ? { name: newName, value: newValue } : null, {
        create: (body) => create.mutateAsync(body),
        update: (body) => update.mutateAsync(body),
      }, {
        rowSaved: (row, saved) => setRows((current) => applySavedRow(current, row, saved)),
        newRowSaved: (row) => {
          setRows((current) => appendSavedRow(current, row));
          closeNewRow();
        },
        nameRequired: () => errorToast("Variable name is required"),
        failed: (failure) => errorToast(errorText(failure)),
        done: () => success("Variables saved"),
      });
    } finally {
      setSaving(false);
    }
  };

  const discard = () => {
    setRows(wid !== null && pid !== null && environmentsPayload ? rowsFromPayload(environmentsPayload) : []);
    closeNewRow();
  };

  const latest = useRef({ save, discard, canSave });
  latest.current = { save, discard, canSave };
  const { onRegisterSaveShortcut, onRegisterDiscard, onDirtyChange, onSavingChange } = inputs;
  useEffect(() => {
    onRegisterSaveShortcut(() => (latest.current.canSave ? latest.current.save() : Promise.resolve(false)));
    onRegisterDiscard(() => latest.current.discard());
    return () => {
      onRegisterSaveShortcut(null);
      onRegisterDiscard(null);
    };
  }, [onRegisterSaveShortcut, onRegisterDiscard]);
  useEffect(() => onDirtyChange(hasChanges), [hasChanges, onDirtyChange]);
  useEffect(() => onSavingChange(running), [running, onSavingChange]);
  // The rows go with the editor, so once it is gone nothing unsaved is left to ask about.
  const reporters = useRef({ onDirtyChange, onSavingChange });
  reporters.current = { onDirtyChange, onSavingChange };
  useEffect(
    () => () => {
      reporters.current.onDirtyChange(false);
      reporters.current.onSavingChange(false);
    },
    [],
  );

  return {
    rows,
    canSave,
    saving: running,
    newOpen,
    newName,
    newValue,
    setNewName,
    setNewValue,
    openNewRow: () => setNewOpen(true),
    closeNewRow,
    save,
    editRow: (id: number, patch: Partial<Pick<VariableRow, "name" | "value">>) =>
      setRows((current) => current.map((r) => (r.id === id ? { ...r, ...patch } : r))),
    applyDeferred: (change: DeferredChange) => setRows((current) => applyDeferredChange(current, change)),
    deleting: remove.isPending,
    /** Resolves when the row is gone or the call succeeded; rejects (keeping the dialog open) on failure. */
    deleteRow: async (row: VariableRow) => {
      if (row.id < 0) {
        setRows((current) => current.filter((r) => r.id !== row.id));
        return;
      }
      try {
        await remove.mutateAsync(row.id);
        success("Variable deleted");
      } catch (failure) {
        errorToast(errorText(failure));
        throw failure;
      }
    },
  };
}
