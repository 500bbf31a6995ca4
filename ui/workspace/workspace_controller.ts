// The workspace screen's wiring: the active workspace's tree, live sync, tab
// reconciliation, the request reorder, and every tree mutation bound to the workspace.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { type NavigateOptions, type To, useLocation, useNavigate } from "react-router";
import * as m from "../service/mutations";
import { useExampleDetail, useWorkspaceDetail } from "../service/queries";
import { useAppTheme } from "../shell/ThemeProvider";
import { useActiveWorkspace } from "./active_workspace";
import { useWorkspaceLiveSync } from "../service/live/useWorkspaceLiveSync";
import { confirmDiscardingDirtyTabs } from "./tabs/unsaved_tabs_store";
import { useTabSync } from "./tabs/useTabSync";
import { sameId } from "./tree_helpers";
import { useRequestReorder } from "./tree/useRequestReorder";

const pathnameOf = (to: To) => (typeof to === "string" ? new URL(to, "http://x/").pathname : to.pathname);

/**
 * The router's navigation, asking first when it leaves this screen while a tab holds
 * unsaved changes (the screen starts afresh when shown again, so they would be lost).
 */
export function useGuardedNavigate() {
  const navigate = useNavigate();
  const location = useLocation();
  return useCallback(
    (to: To | number, options?: NavigateOptions) => {
      const leaving = typeof to === "number" || (pathnameOf(to) !== undefined && pathnameOf(to) !== location.pathname);
      const go = () => (typeof to === "number" ? navigate(to) : navigate(to, options));
      if (!leaving) return void go();
      void confirmDiscardingDirtyTabs().then((proceed) => {
        if (proceed) void go();
      });
    },
    [navigate, location.pathname],
  );
}

export function useWorkspaceController() {
  const navigate = useGuardedNavigate();
  const { activeId, active } = useActiveWorkspace();
  const { resolvedTheme } = useAppTheme();
  const detail = useWorkspaceDetail(activeId);
  const queryClient = useQueryClient();

  const tree = detail.data;
  const workspaceIdMatches = !!tree && activeId !== null && sameId(tree.id, activeId);
  const workspace = workspaceIdMatches ? tree : null;

  useWorkspaceLiveSync(activeId, { enabled: workspaceIdMatches });
  useTabSync(activeId, workspace, detail.dataUpdatedAt);
  const { reorderRequests, isSavingFolder } = useRequestReorder(activeId);

  return {
    navigate,
    activeId,
    activeWorkspaceMeta: active,
    resolvedTheme,
    workspace,
    workspaceIdMatches,
    dataUpdatedAt: detail.dataUpdatedAt ?? 0,
    isWorkspaceDetailLoading: activeId !== null && detail.isPending && !workspaceIdMatches,
    isError: detail.isError,
    isFetching: detail.isFetching,
    refetch: detail.refetch,
    reorderRequests,
    isSavingFolder,
    canReorderTree: true,
    queryClient,
    createProject: m.useCreateProject(activeId),
    updateProject: m.useUpdateProject(activeId),
    deleteProject: m.useDeleteProject(activeId),
    createFolderM: m.useCreateFolder(activeId),
    // With the workspace id a rename also refreshes the tree, so it shows while live sync is down.
    updateFolderM: m.useUpdateFolder(activeId),
    deleteFolderM: m.useDeleteFolder(activeId),
    createChildM: m.useCreateChildFolder(activeId),
    updateChildM: m.useUpdateChildFolder(activeId),
    deleteChildM: m.useDeleteChildFolder(activeId),
    createRequestM: m.useCreateRequest(activeId),
    updateRequestM: m.useUpdateRequest(activeId),
    deleteRequestM: m.useDeleteRequest(activeId),
    createExampleM: m.useCreateExample(activeId),
    updateExampleM: m.useUpdateExample(activeId),
    deleteExampleM: m.useDeleteExample(activeId),
    duplicateFolderM: m.useDuplicateFolder(activeId),
    duplicateChildFolderM: m.useDuplicateChildFolder(activeId),
    duplicateRequestM: m.useDuplicateRequest(activeId),
    duplicateExampleM: m.useDuplicateExample(activeId),
    exportProjectM: m.useExportProject(activeId),
    useExampleDetail,
  };
}

export type WorkspaceController = ReturnType<typeof useWorkspaceController>;
