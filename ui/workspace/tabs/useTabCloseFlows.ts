// Selecting and closing tabs: the tree selection follows the active tab, and a dirty tab
// waits for the unsaved-changes answer before it closes.
import { useCallback } from "react";
import type { Workspace } from "../../service/records";
import type { TreeSelection } from "../tree_helpers";
import { savedCopyOf, selectionOfTab } from "./tab_controller_rules";
import { type RequestTab, TabsStore } from "./tabs_store";

export function useTabCloseFlows({
  tree,
  setSelection,
  setPendingCloseTab,
  leaveEnvironments,
}: {
  tree: Workspace | null | undefined;
  setSelection(selection: TreeSelection | null): void;
  setPendingCloseTab(tab: RequestTab | null): void;
  leaveEnvironments(): void;
}) {
  const syncSelectionToActiveTab = useCallback(() => {
    const s = TabsStore.getState();
    setSelection(selectionOfTab(s.tabs.find((t) => t.id === s.activeTabId)));
  }, [setSelection]);

  const handleTabSelect = useCallback(
    (tab: RequestTab) => {
      leaveEnvironments();
      const next = selectionOfTab(tab);
      if (next?.kind === "request") {
        const own = TabsStore.getState().getTabByRequestId(next.requestId);
        if (own?.isHidden) TabsStore.getState().unhideTab(own.id);
      }
      setSelection(next);
    },
    [setSelection],
  );
  const performCloseTab = useCallback(
    (tab: RequestTab) => {
      TabsStore.getState().closeTab(tab.id);
      syncSelectionToActiveTab();
    },
    [syncSelectionToActiveTab],
  );
  const handleCloseTabRequest = useCallback(
    (tab: RequestTab) => {
      const current = TabsStore.getState().tabs.find((t) => t.id === tab.id) ?? tab;
      if (current.isDirty && current.request) setPendingCloseTab(current);
      else performCloseTab(current);
    },
    [performCloseTab, setPendingCloseTab],
  );
  const discardAndCloseTab = useCallback(
    (tab: RequestTab) => {
      const saved = savedCopyOf(tree, tab);
      if (saved) {
        const s = TabsStore.getState();
        s.replaceTabRequest(tab.id, saved.request);
        s.setTabTitle(tab.id, saved.title);
        s.setTabSourceExamples(tab.id, saved.sourceExamples);
      }
      performCloseTab(tab);
    },
    [tree, performCloseTab],
  );

  return { syncSelectionToActiveTab, handleTabSelect, performCloseTab, handleCloseTabRequest, discardAndCloseTab };
}
