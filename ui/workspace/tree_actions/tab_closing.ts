// What a delete does to the open tabs. A tab holding unsaved edits of a deleted item is
// kept as a draft (as the reconciliation does) rather than closed without a word.
import type { TreeSelection } from "../tree_helpers";
import { sameId } from "../tree_helpers";
import { draftPatch } from "../tabs/tab_reconciliation";
import { selectionOfTab } from "../tabs/tab_controller_rules";
import { isExampleTab, type RequestTab, TabsStore } from "../tabs/tabs_store";

type SetSelection = (selection: TreeSelection | null) => void;

export function syncSelectionToActiveTab(setSelection: SetSelection): void {
  const s = TabsStore.getState();
  setSelection(selectionOfTab(s.tabs.find((t) => t.id === s.activeTabId)));
}

/** The tabs after a delete: affected clean tabs go, affected dirty ones become drafts. */
export function tabsAfterDelete(
  tabs: RequestTab[],
  activeTabId: string | null,
  affected: (tab: RequestTab) => boolean,
): { tabs: RequestTab[]; activeTabId: string | null } {
  const kept: RequestTab[] = [];
  for (const tab of tabs) {
    if (!affected(tab)) kept.push(tab);
    else if (tab.isDirty && !tab.isHidden) kept.push({ ...tab, ...draftPatch });
  }
  if (kept.some((t) => t.id === activeTabId)) return { tabs: kept, activeTabId };
  const visible = kept.filter((t) => !t.isHidden);
  return { tabs: kept, activeTabId: visible[visible.length - 1]?.id ?? null };
}

export function closeTabsOfRequests(requestIds: unknown[], folderIds: unknown[], setSelection: SetSelection): void {
  const requests = new Set(requestIds.map(Number));
  const folders = new Set(folderIds.map(Number));
  const s = TabsStore.getState();
  const next = tabsAfterDelete(
    s.tabs,
    s.activeTabId,
    (t) =>
      (t.requestId !== undefined && t.requestId !== null && requests.has(Number(t.requestId))) ||
      (t.folderId !== undefined && t.folderId !== null && folders.has(Number(t.folderId))),
  );
  s.replaceTabs(next.tabs, next.activeTabId);
  syncSelectionToActiveTab(setSelection);
}

export function closeTabsOfExample(exampleId: unknown, setSelection: SetSelection): void {
  const s = TabsStore.getState();
  const affected = (t: RequestTab) => isExampleTab(t) && sameId(t.exampleId, exampleId);
  for (const tab of s.tabs.filter(affected)) {
    if (tab.isDirty) {
      TabsStore.setState((state) => ({ tabs: state.tabs.map((t) => (t.id === tab.id ? { ...t, ...draftPatch } : t)) }));
    } else {
      TabsStore.getState().closeTab(tab.id);
    }
  }
  syncSelectionToActiveTab(setSelection);
}
