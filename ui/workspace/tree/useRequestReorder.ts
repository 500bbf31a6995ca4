// Binds the reorder scheduler to the cached tree and the service for one workspace, and
// registers it as the page's reorder controller while mounted.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { errorText } from "../../service/api_client";
import { reorderCachedRequests } from "../../service/cache_updaters";
import { reorderFolderRequests } from "../../service/endpoints";
import { sortByOrder } from "../../service/normalisers";
import { workspaceQueryKey } from "../../service/query_keys";
import type { Workspace } from "../../service/records";
import * as toasts from "../../shell/toasts";
import { findFolder } from "../tree_helpers";
import { ReorderScheduler, setReorderController } from "./request_reorder";

type Id = number | string;

export function useRequestReorder(workspaceId: Id | null | undefined) {
  const queryClient = useQueryClient();
  const [saving, setSaving] = useState<ReadonlySet<number>>(() => new Set());
  const current = useRef<ReorderScheduler | null>(null);
  const hasWorkspace = workspaceId !== null && workspaceId !== undefined && workspaceId !== "";

  const scheduler = useMemo(() => {
    if (!hasWorkspace) return null;
    const id = workspaceId;
    const scheduler: ReorderScheduler = new ReorderScheduler({
      apply: (folderId, order) => reorderCachedRequests(queryClient, id, folderId, order),
      currentOrder: (folderId) => {
        const tree = queryClient.getQueryData<Workspace | null>(workspaceQueryKey(id));
        const folder = tree ? findFolder(tree, folderId) : null;
        return folder ? sortByOrder(folder.requests ?? []).map((r) => Number(r.id)) : null;
      },
      send: (folderId, order) => reorderFolderRequests(folderId, order),
      onFailure: (failure) => toasts.error(errorText(failure)),
      // A flushed scheduler of a workspace that was left no longer marks this screen.
      onSavingChange: (folders) => {
        if (current.current === scheduler) setSaving(folders);
      },
    });
    return scheduler;
  }, [hasWorkspace, workspaceId, queryClient]);

  useEffect(() => {
    if (!scheduler) return;
    current.current = scheduler;
    setReorderController(scheduler);
    return () => {
      current.current = null;
      // Leaving the workspace or the screen: whatever is still waiting goes out now, so the
      // cached order and the service's agree.
      scheduler.flush();
      setReorderController(null);
      setSaving(new Set());
    };
  }, [scheduler]);

  const reorderRequests = useCallback(
    (folderId: Id, order: Id[]) => scheduler?.reorderRequests(folderId, order),
    [scheduler],
  );
  const cancelPending = useCallback((folderId: Id) => scheduler?.cancelPending(Number(folderId)), [scheduler]);
  const isSavingFolder = useCallback((folderId: Id) => saving.has(Number(folderId)), [saving]);

  return { reorderRequests, cancelPending, isSavingFolder };
}
