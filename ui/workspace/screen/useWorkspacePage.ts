// The whole state of the workspace screen, built from its controllers in a fixed order.
// Earlier hooks call into later ones through forwarding callbacks bound late.
import { useCallback, useMemo, useRef } from "react";
import { mergeExampleDetail } from "../../service/example_merge";
import { normaliseExample } from "../../service/normalisers";
import type { RequestExample } from "../../service/records";
import { useRequestEditor } from "../../request/send/useRequestEditor";
import { useEnvironmentsState } from "../../request/variables/useEnvironmentsState";
import { useWorkspaceController } from "../workspace_controller";
import { useTabController } from "../tabs/useTabController";
import { isExampleTab } from "../tabs/tabs_store";
import { useTreeActions } from "../tree_actions/useTreeActions";
import type { NamePromptTarget } from "../tree_actions/name_prompt";
import { findRequest } from "../tree_helpers";
import { useWorkspaceBody } from "./useWorkspaceBody";

/** A stable function that calls whatever `ref` holds at call time. */
function useLate<A extends unknown[], R>(ref: { current: ((...args: A) => R) | null }) {
  return useCallback((...args: A) => ref.current?.(...args) as R, [ref]);
}

export function useWorkspacePage(isBootstrapping = false) {
  const resetEnvironments = useRef<(() => void) | null>(null);
  const resetSendState = useRef<(() => void) | null>(null);
  const setEnvTabActive = useRef<((active: boolean) => void) | null>(null);
  const setNamePrompt = useRef<((target: NamePromptTarget) => void) | null>(null);
  const restoreResponse = useRef<((tab?: never) => void) | null>(null);

  const onWorkspaceChange = useCallback(() => {
    resetEnvironments.current?.();
    resetSendState.current?.();
  }, []);
  const setEnvironmentsTabActive = useLate(setEnvTabActive);
  const setNamePromptTarget = useLate(setNamePrompt);
  const restoreResponseState = useLate(restoreResponse);

  // 1. The workspace controller.
  const controller = useWorkspaceController();
  const { activeId, workspace, queryClient } = controller;

  // 2. The tab controller.
  const tabs = useTabController({
    activeId,
    workspace,
    queryClient,
    useExampleDetail: controller.useExampleDetail,
    onWorkspaceChange,
    setEnvironmentsTabActive,
  });

  // 3. The environments state.
  const env = useEnvironmentsState({
    activeId,
    workspace,
    workspaceIdMatches: controller.workspaceIdMatches,
    dataUpdatedAt: controller.dataUpdatedAt,
    currentProjectIdForEnvironments: tabs.currentProjectIdForEnvironments,
  });
  resetEnvironments.current = env.resetEnvironmentsState;
  setEnvTabActive.current = env.setEnvironmentsTabActive;

  // 4. The active example: the tree's copy merged with its fetched detail.
  const activeTab = tabs.activeTab;
  const detailData = tabs.exampleDetailQuery?.data;
  const activeExample = useMemo<RequestExample | null>(() => {
    if (!activeTab || !isExampleTab(activeTab)) return null;
    const inTree = activeTab.requestId !== undefined ? findRequest(workspace, activeTab.requestId)?.request.examples : undefined;
    const examples = inTree ?? activeTab.sourceExamples ?? [];
    const detail = detailData ? normaliseExample(detailData) : null;
    return mergeExampleDetail(activeTab.exampleId!, examples, detail);
  }, [activeTab, detailData, workspace]);

  // 5. The request editor.
  const editor = useRequestEditor({
    activeId,
    workspace,
    queryClient,
    activeTab,
    activeTabId: tabs.activeTabId,
    activeTabForCurrentProject: tabs.activeTabForCurrentProject,
    editorRequest: tabs.editorRequest,
    activeExample,
    selectionKindRef: tabs.selectionKindRef,
    setSelection: tabs.setSelection,
    setNamePromptTarget,
    envs: env.envs,
    environmentsOpen: env.environmentsOpen,
    environmentsTabActive: env.environmentsTabActive,
    envSaveShortcutRef: env.envSaveShortcutRef,
    updateRequestM: controller.updateRequestM,
    createRequestM: controller.createRequestM,
    updateExampleM: controller.updateExampleM,
    setTabSaved: tabs.setTabSaved,
    updateTabRequest: tabs.updateTabRequest,
    tabs: tabs.tabs,
  });
  resetSendState.current = editor.resetSendState;
  restoreResponse.current = editor.restoreResponseState as never;

  // 6. The tree actions.
  const tree = useTreeActions({
    activeId,
    workspace,
    queryClient,
    selection: tabs.selection,
    setSelection: tabs.setSelection,
    setExpanded: tabs.setExpanded,
    activeTab,
    replaceTabs: tabs.replaceTabs,
    addTab: tabs.addTab,
    closeTab: tabs.closeTab,
    setTabSaved: tabs.setTabSaved,
    restoreResponseState,
    onSelectRequest: tabs.onSelectRequest,
    setImportOpen: tabs.setImportOpen,
    setExportDoneOpen: tabs.setExportDoneOpen,
    setExportDonePath: tabs.setExportDonePath,
    setExportDoneProjectName: tabs.setExportDoneProjectName,
    createProject: controller.createProject,
    createFolderM: controller.createFolderM,
    createChildM: controller.createChildM,
    createExampleM: controller.createExampleM,
    createRequestM: controller.createRequestM,
    updateProject: controller.updateProject,
    updateFolderM: controller.updateFolderM,
    updateChildM: controller.updateChildM,
    updateRequestM: controller.updateRequestM,
    updateExampleM: controller.updateExampleM,
    deleteProject: controller.deleteProject,
    deleteFolderM: controller.deleteFolderM,
    deleteChildM: controller.deleteChildM,
    deleteRequestM: controller.deleteRequestM,
    deleteExampleM: controller.deleteExampleM,
    duplicateFolderM: controller.duplicateFolderM,
    duplicateChildFolderM: controller.duplicateChildFolderM,
    duplicateRequestM: controller.duplicateRequestM,
    duplicateExampleM: controller.duplicateExampleM,
    exportProjectM: controller.exportProjectM,
    reorderRequests: controller.reorderRequests,
  });
  setNamePrompt.current = tree.setNamePromptTarget;

  // 7. The body.
  const { renderBody } = useWorkspaceBody({ controller, tabs, env, editor, tree, activeExample });

  return { isBootstrapping, renderBody, controller, tabs, env, editor, tree, activeExample };
}

export type WorkspacePageState = ReturnType<typeof useWorkspacePage>;
