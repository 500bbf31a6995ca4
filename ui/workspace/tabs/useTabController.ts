// Ties the collection tree to the open tabs: the selection and expansion, the current
// project whose tabs the store holds, opening tabs from the tree, the close flows, and
// remembering the tabs 250 ms after each change.
import type { QueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useRef, useState } from "react";
import type { useExampleDetail as UseExampleDetail } from "../../service/queries";
import type { Workspace } from "../../service/records";
import { expandedKeysFor, type ExpandedKeys, findRequest, sameId, type TreeSelection } from "../tree_helpers";
import {
  activeTabForProject,
  currentProjectFor,
  exampleTabFor,
  projectOfSelection,
  requestTabFor,
  selectionExists,
} from "./tab_controller_rules";
import { useExampleDetailSync } from "./useExampleDetailSync";
import { useTabCloseFlows } from "./useTabCloseFlows";
import { readTabGroup, restoreTabGroup, saveAllTabGroups, saveTabGroup } from "./tab_persistence";
import { isExampleTab, type RequestTab, TabsStore, useTabsStore } from "./tabs_store";
import { confirmDiscardingDirtyTabs } from "./unsaved_tabs_store";

type Id = number | string;
export const TAB_SAVE_DELAY_MS = 250;
export const OPEN_AUTO_REQUEST_EVENT = "kobu-open-auto-request";

export type TabControllerInputs = {
  activeId: Id | null | undefined;
  workspace: Workspace | null | undefined;
  queryClient: QueryClient;
  useExampleDetail: typeof UseExampleDetail;
  onWorkspaceChange?: () => void;
  setEnvironmentsTabActive?: (active: boolean) => void;
};

type ExampleRef = { exampleId: Id; requestId: Id; folderId: Id };
const given = (v: unknown) => v !== undefined && v !== null && v !== "";

export function useTabController(inputs: TabControllerInputs) {
  const { activeId, workspace: tree, queryClient } = inputs;
  const tabs = useTabsStore((s) => s.tabs);
  const activeTabId = useTabsStore((s) => s.activeTabId);
  const store = TabsStore.getState();

  const [selection, setSelectionState] = useState<TreeSelection | null>(null);
  const [expanded, setExpanded] = useState<ExpandedKeys>({});
  const [importOpen, setImportOpen] = useState(false);
  const [exportDoneOpen, setExportDoneOpen] = useState(false);
  const [exportDonePath, setExportDonePath] = useState<string | null>(null);
  const [exportDoneProjectName, setExportDoneProjectName] = useState<string | null>(null);
  const [pendingCloseTab, setPendingCloseTabState] = useState<RequestTab | null>(null);
  const [autoRequestOpen, setAutoRequestOpen] = useState(false);

  const rememberedWorkspace = useRef<Id | null>(null);
  const rememberedProject = useRef<number | null>(null);
  const restored = useRef(false);
  const latestTree = useRef<Workspace | null | undefined>(tree);
  if (tree) latestTree.current = tree;
  const selectionKindRef = useRef<TreeSelection["kind"] | null>(null);
  const pendingCloseTabRef = useRef<RequestTab | null>(null);
  const pendingExample = useRef<ExampleRef | null>(null);
  const inputsRef = useRef(inputs);
  inputsRef.current = inputs;

  const setSelection = useCallback((next: TreeSelection | null) => {
    selectionKindRef.current = next?.kind ?? null;
    setSelectionState(next);
  }, []);
  const setPendingCloseTab = useCallback((tab: RequestTab | null) => {
    pendingCloseTabRef.current = tab;
    setPendingCloseTabState(tab);
  }, []);
  const leaveEnvironments = () => inputsRef.current.setEnvironmentsTabActive?.(false);

  const activeTab = tabs.find((t) => t.id === activeTabId) ?? null;
  // Until rule 1 has run for a new workspace, the selection and tabs still belong to the old one.
  const nextWorkspace = given(activeId) ? activeId! : null;
  const switching = nextWorkspace === null ? rememberedWorkspace.current !== null : !sameId(nextWorkspace, rememberedWorkspace.current);
  const current = switching ? null : selection;
  const currentProject = switching ? null : currentProjectFor(tree, current, activeTab);
  const activeTabForCurrentProject = activeTabForProject(tree, currentProject, activeTab);
  const editorRequest = activeTabForCurrentProject?.request ?? null;
  const isExampleActive = !!activeTab && isExampleTab(activeTab);
  const exampleDetailQuery = inputs.useExampleDetail(
    activeTab?.requestId ?? null,
    activeTab?.exampleId ?? null,
    isExampleActive,
  );

  // The screen starts afresh each time it is shown: tabs come back from web storage.
  useEffect(() => {
    TabsStore.getState().reset();
  }, []);

  // 1. Workspace switch.
  useEffect(() => {
    const next = given(activeId) ? activeId! : null;
    if (next === null ? rememberedWorkspace.current === null : sameId(next, rememberedWorkspace.current)) return;
    if (rememberedWorkspace.current !== null) {
      const state = TabsStore.getState();
      saveAllTabGroups(rememberedWorkspace.current, state.tabs, state.activeTabId, latestTree.current);
    }
    rememberedWorkspace.current = next;
    rememberedProject.current = null;
    restored.current = false;
    TabsStore.getState().reset();
    setSelection(null);
    setExpanded({});
    inputsRef.current.onWorkspaceChange?.();
  }, [activeId, setSelection]);

  // 2. A selection whose item left the tree is cleared.
  useEffect(() => {
    if (tree && selection && !selectionExists(tree, selection)) setSelection(null);
  }, [tree, selection, setSelection]);

  // 3. Project swap: the store holds one project's tabs at a time.
  useEffect(() => {
    if (!tree || !given(activeId) || currentProject === null) return;
    if (rememberedProject.current !== null && sameId(rememberedProject.current, currentProject)) return;
    if (rememberedProject.current !== null && restored.current) {
      const state = TabsStore.getState();
      saveTabGroup(activeId, rememberedProject.current, state.tabs, state.activeTabId, tree);
    }
    const group = restoreTabGroup(tree, readTabGroup(activeId, currentProject));
    const state = TabsStore.getState();
    if (rememberedProject.current === null && state.tabs.length > 0) {
      // Tabs opened before any project was current (a new request from the tree right
      // after start) join the restored ones instead of vanishing.
      const added = state.tabs.filter((t) => !group.tabs.some((g) => g.id === t.id));
      const keepActive = added.some((t) => t.id === state.activeTabId);
      state.replaceTabs([...group.tabs, ...added], keepActive ? state.activeTabId : group.activeTabId);
    } else {
      state.replaceTabs(group.tabs, group.activeTabId);
    }
    rememberedProject.current = currentProject;
    restored.current = true;
  }, [activeId, currentProject, tree]);

  const openExampleTab = useCallback(
    (ref: ExampleRef) => {
      if (!tree) return;
      const found = findRequest(tree, ref.requestId);
      const example = found?.request.examples?.find((e) => sameId(e.id, ref.exampleId));
      if (!found || !example) return;
      const s = TabsStore.getState();
      const requestTab = s.getTabByRequestId(found.request.id);
      if (requestTab?.isHidden) s.unhideTab(requestTab.id);
      if (!requestTab) {
        s.addTab({ ...requestTabFor(tree, found), isHidden: true });
      }
      const exampleTab = TabsStore.getState().getTabByExampleId(example.id);
      if (exampleTab) TabsStore.getState().setActiveTab(exampleTab.id);
      else TabsStore.getState().addTab(exampleTabFor(tree, found, example));
    },
    [tree],
  );

  // An example chosen in another project opens once that project's tabs are back.
  useEffect(() => {
    const waiting = pendingExample.current;
    if (!waiting || !tree || !restored.current || currentProject === null) return;
    if (!sameId(projectOfSelection(tree, { kind: "example", ...waiting }), currentProject)) return;
    pendingExample.current = null;
    openExampleTab(waiting);
  });

  // 4. The selected request's tab is shown, or opened.
  const selectedRequestId = current?.kind === "request" ? Number(current.requestId) : null;
  useEffect(() => {
    if (selectedRequestId === null || !tree || currentProject === null || !restored.current) return;
    const found = findRequest(tree, selectedRequestId);
    if (!found) return;
    const s = TabsStore.getState();
    const tab = s.getTabByRequestId(selectedRequestId);
    if (!tab) return s.addTab(requestTabFor(tree, found));
    if (tab.isHidden) s.unhideTab(tab.id);
    if (s.activeTabId !== tab.id) s.setActiveTab(tab.id);
  }, [selectedRequestId, tree, currentProject]);

  // 5. Remember the tabs 250 ms after the last change.
  useEffect(() => {
    if (!given(activeId) || !restored.current || currentProject === null || !tree) return;
    const timer = setTimeout(() => saveTabGroup(activeId, currentProject, tabs, activeTabId, tree), TAB_SAVE_DELAY_MS);
    return () => clearTimeout(timer);
  }, [tabs, activeTabId, currentProject, tree, activeId]);

  // 6. The header's Auto request button.
  useEffect(() => {
    const open = () => setAutoRequestOpen(true);
    window.addEventListener(OPEN_AUTO_REQUEST_EVENT, open);
    return () => window.removeEventListener(OPEN_AUTO_REQUEST_EVENT, open);
  }, []);

  // 7. The full example replaces an example tab's stub once fetched.
  useExampleDetailSync({ detail: exampleDetailQuery.data, activeTab, activeId, tree, queryClient });

  const expandTo = useCallback(
    (folderId: Id, requestId?: Id) => {
      if (tree) setExpanded((keys) => ({ ...keys, ...expandedKeysFor(tree, folderId, requestId) }));
    },
    [tree],
  );

  /** Changes the selection, asking first when it would swap out tabs with unsaved changes. */
  const selectAcrossProjects = useCallback(
    async (next: TreeSelection) => {
      const target = projectOfSelection(tree, next);
      const swapping =
        restored.current && rememberedProject.current !== null && target !== null && !sameId(target, rememberedProject.current);
      if (swapping && !(await confirmDiscardingDirtyTabs())) return false;
      setSelection(next);
      return true;
    },
    [tree, setSelection],
  );

  const onToggle = useCallback((key: string) => setExpanded((keys) => toggled(keys, key)), []);
  const onSelectProject = useCallback(
    (projectId: Id) => {
      leaveEnvironments();
      return selectAcrossProjects({ kind: "project", projectId: Number(projectId) });
    },
    [selectAcrossProjects],
  );
  const onSelectFolder = useCallback(
    (folderId: Id) => {
      leaveEnvironments();
      return selectAcrossProjects({ kind: "folder", folderId: Number(folderId) });
    },
    [selectAcrossProjects],
  );
  const onSelectRequest = useCallback(
    ({ requestId, folderId }: { requestId: Id; folderId: Id }) => {
      leaveEnvironments();
      expandTo(folderId);
      return selectAcrossProjects({ kind: "request", requestId: Number(requestId), folderId: Number(folderId) });
    },
    [expandTo, selectAcrossProjects],
  );
  const onSelectExample = useCallback(
    async (ref: ExampleRef) => {
      leaveEnvironments();
      expandTo(ref.folderId, ref.requestId);
      const next = { exampleId: Number(ref.exampleId), requestId: Number(ref.requestId), folderId: Number(ref.folderId) };
      const target = projectOfSelection(tree, { kind: "example", ...next });
      const ready = restored.current && target !== null && sameId(target, rememberedProject.current);
      if (!(await selectAcrossProjects({ kind: "example", ...next }))) return false;
      if (ready) openExampleTab(next);
      else pendingExample.current = next;
      return true;
    },
    [tree, expandTo, selectAcrossProjects, openExampleTab],
  );

  const { syncSelectionToActiveTab, handleTabSelect, performCloseTab, handleCloseTabRequest, discardAndCloseTab } =
    useTabCloseFlows({ tree, setSelection, setPendingCloseTab, leaveEnvironments });

  const currentProjectIdForEnvironments = currentProject;

  return {
    selection,
    setSelection,
    selectionKindRef,
    expanded,
    setExpanded,
    tabs,
    activeTabId,
    activeTab,
    activeTabForCurrentProject,
    editorRequest,
    exampleDetailQuery,
    currentProjectIdForEnvironments,
    importOpen,
    setImportOpen,
    exportDoneOpen,
    setExportDoneOpen,
    exportDonePath,
    setExportDonePath,
    exportDoneProjectName,
    setExportDoneProjectName,
    pendingCloseTab,
    pendingCloseTabRef,
    setPendingCloseTab,
    autoRequestOpen,
    setAutoRequestOpen,
    onToggle,
    onSelectProject,
    onSelectFolder,
    onSelectRequest,
    onSelectExample,
    onOpenExample: onSelectExample,
    expandTo,
    handleTabSelect,
    handleCloseTabRequest,
    performCloseTab,
    discardAndCloseTab,
    syncSelectionToActiveTab,
    addTab: store.addTab,
    closeTab: store.closeTab,
    getTabByRequestId: store.getTabByRequestId,
    replaceTabs: store.replaceTabs,
    replaceTabRequest: store.replaceTabRequest,
    setTabSaved: store.setTabSaved,
    updateTabRequest: store.updateTabRequest,
    setTabEditorSubTab: store.setTabEditorSubTab,
  };
}

function toggled(keys: ExpandedKeys, key: string): ExpandedKeys {
  if (keys[key]) {
    const { [key]: _closed, ...rest } = keys;
    return rest;
  }
  return { ...keys, [key]: true };
}

export type TabController = ReturnType<typeof useTabController>;
