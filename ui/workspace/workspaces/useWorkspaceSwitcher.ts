// The switcher's wiring: the popover, its three dialogs and the workspace calls.
import { useCallback, useEffect, useState } from "react";
import { errorText } from "../../service/api_client";
import { useCreateWorkspace, useDeleteWorkspace, useUpdateWorkspace } from "../../service/mutations";
import { error as errorToast, success as successToast } from "../../shell/toasts";
import { useActiveWorkspace } from "../active_workspace";
import { OPEN_CREATE_WORKSPACE_EVENT } from "../screen/NoWorkspacePage";
import { sameId } from "../tree_helpers";
import { useWorkspaceCacheRefresh } from "./useWorkspaceCacheRefresh";
import { choiceFor, successorAfterDelete } from "./workspace_switcher_rules";

type Id = number | string;
export type WorkspaceTarget = { id: Id; name: string };

/** Reports a failed call and rethrows it, so the dialog that made it stays open. */
function reportAndRethrow(failure: unknown): never {
  errorToast(errorText(failure));
  throw failure;
}

export function useWorkspaceSwitcher() {
  const active = useActiveWorkspace();
  const { activeId, workspaces, setActiveId } = active;
  const refreshTree = useWorkspaceCacheRefresh();
  const createMutation = useCreateWorkspace();
  const updateMutation = useUpdateWorkspace();
  const deleteMutation = useDeleteWorkspace();

  const [isOpen, setOpen] = useState(false);
  const [createOpen, setCreateOpen] = useState(false);
  const [renameTarget, setRenameTarget] = useState<WorkspaceTarget | null>(null);
  const [deleteTarget, setDeleteTarget] = useState<WorkspaceTarget | null>(null);

  useEffect(() => {
    const open = () => {
      setOpen(true);
      setCreateOpen(true);
    };
    window.addEventListener(OPEN_CREATE_WORKSPACE_EVENT, open);
    return () => window.removeEventListener(OPEN_CREATE_WORKSPACE_EVENT, open);
  }, []);

  const choose = useCallback(
    async (id: Id) => {
      setOpen(false);
      if (choiceFor(id, activeId) === "close") return;
      if (await setActiveId(id)) refreshTree(id);
    },
    [activeId, setActiveId, refreshTree],
  );

  const openCreate = () => {
    setOpen(false);
    setCreateOpen(true);
  };
  const openRename = (target: WorkspaceTarget) => {
    setOpen(false);
    setRenameTarget(target);
  };
  const openDelete = (target: WorkspaceTarget) => {
    setOpen(false);
    setDeleteTarget(target);
  };

  const submitCreate = async (name: string) => {
    await createMutation.mutateAsync({ name }).catch(reportAndRethrow);
    successToast("Workspace created");
    setOpen(false);
  };

  const submitRename = async (name: string) => {
    if (!renameTarget) return;
    const { id } = renameTarget;
    await updateMutation.mutateAsync({ id, name }).catch(reportAndRethrow);
    successToast("Workspace renamed");
    if (activeId !== null && sameId(id, activeId)) refreshTree(id);
  };

  const confirmDelete = async () => {
    if (!deleteTarget) return;
    const { id } = deleteTarget;
    const successor = successorAfterDelete(workspaces, id);
    const wasActive = activeId !== null && sameId(id, activeId);
    await deleteMutation.mutateAsync(id).catch(reportAndRethrow);
    successToast("Workspace deleted");
    // Without a successor the refreshed list already falls back to its first workspace;
    // clearing the address on top of that would leave it without the id in force.
    if (wasActive && successor !== null) await setActiveId(successor);
    setOpen(false);
  };

  return {
    active,
    isOpen,
    setOpen,
    choose,
    openCreate,
    openRename,
    openDelete,
    create: { isOpen: createOpen, setOpen: setCreateOpen, submit: submitCreate, isSubmitting: createMutation.isPending },
    rename: {
      target: renameTarget,
      close: () => setRenameTarget(null),
      submit: submitRename,
      isSubmitting: updateMutation.isPending,
    },
    remove: {
      target: deleteTarget,
      close: () => setDeleteTarget(null),
      confirm: confirmDelete,
      isSubmitting: deleteMutation.isPending,
    },
  };
}
