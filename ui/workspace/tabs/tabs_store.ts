// The open editor tabs of one workspace and one project. The store only keeps the list
// consistent; which project's tabs it holds is the tab controller's business.
import { createStore, useStore } from "zustand";
import { deepClone, type EditorRequest, type EditorSubTab } from "../../request/editor_request";
import { isSameRequest } from "../../request/same_request";
import type { RequestExample } from "../../service/records";
import { sameId } from "../tree_helpers";

export interface RequestTab {
  id: string;
  title: string;
  request?: EditorRequest;
  baselineRequest?: EditorRequest;
  isDirty: boolean;
  requestId?: number;
  exampleId?: number;
  folderId?: number;
  projectId?: number;
  sourceExamples: RequestExample[];
  isHidden?: boolean;
  editorSubTab?: EditorSubTab;
  baselineExampleResponse?: string | null;
  requestRevision?: number;
}

export type NewTab = Partial<RequestTab>;

export interface TabSavedOptions {
  exampleResponseBaseline?: string | null;
}

export interface TabsState {
  tabs: RequestTab[];
  activeTabId: string | null;
  addTab(tab: NewTab): void;
  closeTab(id: string): void;
  setActiveTab(id: string | null): void;
  updateTabRequest(id: string, patch: Partial<EditorRequest>): void;
  replaceTabRequest(id: string, request: EditorRequest): void;
  setTabDirty(id: string, dirty: boolean): void;
  setTabSaved(id: string, requestId: number, title: string, options?: TabSavedOptions): void;
  setTabSourceExamples(id: string, examples: RequestExample[]): void;
  setTabTitle(id: string, title: string): void;
  setTabEditorSubTab(id: string, subTab: EditorSubTab): void;
  getTabByRequestId(requestId: unknown): RequestTab | undefined;
  getTabByExampleId(exampleId: unknown): RequestTab | undefined;
  getExampleTabsForRequest(requestId: unknown): RequestTab[];
  hideTab(id: string): void;
  unhideTab(id: string): void;
  replaceTabs(tabs: RequestTab[], activeTabId: string | null): void;
  reorderTabs(draggedId: string, targetId: string): void;
  reset(): void;
}

/** Seven random base-36 characters. */
export function randomTabId(): string {
  return Math.random().toString(36).slice(2, 9).padEnd(7, "0");
}

export const isExampleTab = (tab: RequestTab) => tab.exampleId !== undefined && tab.exampleId !== null;
export const isRequestTab = (tab: RequestTab) =>
  !isExampleTab(tab) && tab.requestId !== undefined && tab.requestId !== null;
export const isDraftTab = (tab: RequestTab) => !isExampleTab(tab) && (tab.requestId === undefined || tab.requestId === null);

const isExampleTabOf = (tab: RequestTab, requestId: unknown) =>
  isExampleTab(tab) && tab.requestId !== undefined && sameId(tab.requestId, requestId);

/** The tab record `addTab` appends for the given fields. */
export function buildTab(given: NewTab): RequestTab {
  const id = given.id ?? randomTabId();
  const baselineSource = given.baselineRequest ?? given.request;
  const baselineRequest = baselineSource ? deepClone(baselineSource) : undefined;
  const request = given.request ? deepClone(given.request) : undefined;
  const isDirty = given.isDirty ?? (request && baselineRequest ? !isSameRequest(request, baselineRequest) : false);
  return {
    ...given,
    id,
    title: given.title ?? "",
    sourceExamples: given.sourceExamples ?? [],
    request,
    baselineRequest,
    isDirty,
  };
}

/** The list and active id after closing `id`: hides a request tab whose example tabs stay open. */
export function closeTabIn(
  tabs: RequestTab[],
  activeTabId: string | null,
  id: string,
): { tabs: RequestTab[]; activeTabId: string | null } {
  const index = tabs.findIndex((t) => t.id === id);
  if (index < 0) return { tabs, activeTabId };
  const tab = tabs[index];
  if (isRequestTab(tab)) {
    const examples = tabs.filter((t) => isExampleTabOf(t, tab.requestId));
    if (examples.length > 0) {
      const next = tabs.map((t) => (t.id === id ? { ...t, isHidden: true } : t));
      return { tabs: next, activeTabId: activeTabId === id ? examples[0].id : activeTabId };
    }
  }
  let next = tabs.filter((t) => t.id !== id);
  if (isExampleTab(tab) && tab.requestId !== undefined && !next.some((t) => isExampleTabOf(t, tab.requestId))) {
    next = next.filter((t) => !(t.isHidden && isRequestTab(t) && sameId(t.requestId, tab.requestId)));
  }
  let active = activeTabId;
  if (activeTabId === id) {
    const before = tabs.slice(0, index).filter((t) => !t.isHidden && next.includes(t));
    const visible = next.filter((t) => !t.isHidden);
    active = before.length > 0 ? before[before.length - 1].id : (visible[0]?.id ?? null);
  }
  return { tabs: next, activeTabId: active };
}

/** Moves the dragged tab to the index the target had before the removal. */
export function reorderTabsIn(tabs: RequestTab[], draggedId: string, targetId: string): RequestTab[] {
  if (draggedId === targetId) return tabs;
  const from = tabs.findIndex((t) => t.id === draggedId);
  const to = tabs.findIndex((t) => t.id === targetId);
  if (from < 0 || to < 0) return tabs;
  const next = tabs.slice();
  const [dragged] = next.splice(from, 1);
  next.splice(to, 0, dragged);
  return next;
}

export const TabsStore = createStore<TabsState>()((set, get) => {
  const patchTab = (id: string, change: (tab: RequestTab) => RequestTab | null) =>
    set((state) => {
      const index = state.tabs.findIndex((t) => t.id === id);
      if (index < 0) return state;
      const changed = change(state.tabs[index]);
      if (!changed) return state;
      const tabs = state.tabs.slice();
      tabs[index] = changed;
      return { tabs };
    });

  return {
    tabs: [],
    activeTabId: null,
    addTab: (given) =>
      set((state) => {
        const tab = buildTab(given);
        if (state.tabs.some((t) => t.id === tab.id)) return { activeTabId: tab.id };
        return { tabs: [...state.tabs, tab], activeTabId: tab.id };
      }),
    closeTab: (id) => set((state) => closeTabIn(state.tabs, state.activeTabId, id)),
    setActiveTab: (id) => set({ activeTabId: id }),
    updateTabRequest: (id, patch) =>
      patchTab(id, (tab) => {
        if (!tab.request) return null;
        const request = { ...tab.request, ...patch };
        const isDirty = tab.baselineRequest ? !isSameRequest(request, tab.baselineRequest) : true;
        return { ...tab, request, isDirty };
      }),
    replaceTabRequest: (id, request) =>
      patchTab(id, (tab) => ({ ...tab, request, baselineRequest: deepClone(request), isDirty: false })),
    setTabDirty: (id, dirty) => patchTab(id, (tab) => ({ ...tab, isDirty: dirty })),
    setTabSaved: (id, requestId, title, options) =>
      patchTab(id, (tab) => {
        const saved: RequestTab = { ...tab, requestId, title, isDirty: false };
        if (tab.request) saved.baselineRequest = deepClone(tab.request);
        if (options && "exampleResponseBaseline" in options) {
          saved.baselineExampleResponse = options.exampleResponseBaseline ?? null;
        }
        return saved;
      }),
    setTabSourceExamples: (id, examples) => patchTab(id, (tab) => ({ ...tab, sourceExamples: examples })),
    setTabTitle: (id, title) => patchTab(id, (tab) => ({ ...tab, title })),
    setTabEditorSubTab: (id, subTab) => patchTab(id, (tab) => ({ ...tab, editorSubTab: subTab })),
    getTabByRequestId: (requestId) => get().tabs.find((t) => isRequestTab(t) && sameId(t.requestId, requestId)),
    getTabByExampleId: (exampleId) => get().tabs.find((t) => isExampleTab(t) && sameId(t.exampleId, exampleId)),
    getExampleTabsForRequest: (requestId) => get().tabs.filter((t) => isExampleTabOf(t, requestId)),
    hideTab: (id) => patchTab(id, (tab) => ({ ...tab, isHidden: true })),
    unhideTab: (id) => patchTab(id, (tab) => ({ ...tab, isHidden: false })),
    replaceTabs: (tabs, activeTabId) => set({ tabs, activeTabId }),
    reorderTabs: (draggedId, targetId) =>
      set((state) => {
        const tabs = reorderTabsIn(state.tabs, draggedId, targetId);
        return tabs === state.tabs ? state : { tabs };
      }),
    reset: () => set({ tabs: [], activeTabId: null }),
  };
});

export function useTabsStore<T>(select: (state: TabsState) => T): T {
  return useStore(TabsStore, select);
}

/** Whether a tab the user can see holds unsaved changes (the close guard asks this). */
export function hasVisibleDirtyTab(state: Pick<TabsState, "tabs"> = TabsStore.getState()): boolean {
  return state.tabs.some((t) => t.isDirty && !t.isHidden);
}
