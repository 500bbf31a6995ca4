// Mounted once per workspace screen: every change of the cached tree reconciles all tabs,
// and live request and example events reconcile (and later refetch) the item they name.
import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { workspaceQueryKey } from "../../service/query_keys";
import type { Workspace } from "../../service/records";
import { sameId } from "../tree_helpers";
import { onExampleEvent, onRequestEvent } from "../tree/request_reorder";
import {
  editorInputHistories,
  reconcileExampleTabs,
  reconcileRequestTabs,
  reconcileTabs,
  type TabSyncDeps,
} from "./tab_reconciliation";
import { cancelTabSyncRuns, refetchAfterExampleUpdate, refetchAfterRequestUpdate } from "./tab_sync_runs";

type Id = number | string;

export function useTabSync(
  workspaceId: Id | null | undefined,
  tree: Workspace | null | undefined,
  updatedAt: number | undefined,
  deps: TabSyncDeps = editorInputHistories,
): void {
  const queryClient = useQueryClient();
  const depsRef = useRef(deps);
  depsRef.current = deps;
  const hasWorkspace = workspaceId !== null && workspaceId !== undefined && workspaceId !== "";

  useEffect(() => {
    if (!hasWorkspace) return;
    const W = workspaceId;
    const cachedTree = () => queryClient.getQueryData<Workspace | null>(workspaceQueryKey(W));
    const offRequests = onRequestEvent((event) => {
      if (!sameId(event.workspaceId, W)) return;
      const cached = cachedTree();
      if (cached) reconcileRequestTabs(cached, event.requestId, { fromSocket: true }, queryClient, depsRef.current);
      if (event.event === "request.updated") refetchAfterRequestUpdate(queryClient, W, event.requestId, depsRef.current);
    });
    const offExamples = onExampleEvent((event) => {
      if (!sameId(event.workspaceId, W)) return;
      const cached = cachedTree();
      if (cached) {
        reconcileExampleTabs(cached, event.requestId, event.exampleId, { fromSocket: true }, queryClient, depsRef.current);
      }
      if (event.event === "example.updated") {
        refetchAfterExampleUpdate(queryClient, W, event.requestId, event.exampleId, depsRef.current);
      }
    });
    return () => {
      offRequests();
      offExamples();
      cancelTabSyncRuns();
    };
  }, [hasWorkspace, workspaceId, queryClient]);

  useEffect(() => {
    if (!tree) return;
    if (hasWorkspace && !sameId(workspaceId, tree.id)) return;
    reconcileTabs(tree, null, queryClient, depsRef.current);
  }, [tree, updatedAt, workspaceId, hasWorkspace, queryClient]);
}
