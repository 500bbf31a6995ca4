// The question asked before open tabs with unsaved changes would be replaced: switching
// project or workspace, or leaving the workspace screen. "Save & Close" saves every
// dirty tab and goes on only when all of them were saved.
import { createStore, useStore } from "zustand";
import { type RequestTab, TabsStore } from "./tabs_store";

/** Saves one tab; true when it was saved (the editor's `handleSave`). */
export type SaveTab = (tab: RequestTab) => Promise<boolean>;

type UnsavedTabsState = {
  /** Resolves the waiting question: true goes on, false stays. */
  pending: ((proceed: boolean) => void) | null;
  isOpen: boolean;
  isSaving: boolean;
  saveTab: SaveTab | null;
};

export const UnsavedTabsStore = createStore<UnsavedTabsState>()(() => ({
  pending: null,
  isOpen: false,
  isSaving: false,
  saveTab: null,
}));

export const UNSAVED_TABS_DESCRIPTION = "Some open tabs have unsaved changes. Save them before continuing?";

export function dirtyTabs(tabs: RequestTab[] = TabsStore.getState().tabs): RequestTab[] {
  return tabs.filter((t) => t.isDirty);
}

/** Makes `saveTab` the one used by "Save & Close"; returns its removal. */
export function registerTabSaver(saveTab: SaveTab): () => void {
  UnsavedTabsStore.setState({ saveTab });
  return () => {
    if (UnsavedTabsStore.getState().saveTab === saveTab) UnsavedTabsStore.setState({ saveTab: null });
  };
}

/**
 * Resolves true at once when no tab is dirty; otherwise asks and resolves with the
 * answer. A question still open is answered "stay" when a new one replaces it.
 */
export function confirmDiscardingDirtyTabs(): Promise<boolean> {
  if (dirtyTabs().length === 0) return Promise.resolve(true);
  UnsavedTabsStore.getState().pending?.(false);
  return new Promise((resolve) => UnsavedTabsStore.setState({ pending: resolve, isOpen: true }));
}

function answer(proceed: boolean): void {
  const pending = UnsavedTabsStore.getState().pending;
  UnsavedTabsStore.setState({ pending: null, isOpen: false, isSaving: false });
  pending?.(proceed);
}

export const discardDirtyTabs = () => answer(true);
export const keepDirtyTabs = () => answer(false);

/**
 * The dialog closed. "Discard" and "Save & Close" answer on their own (the dialog reports
 * a discard only once its close has ended); a close that nothing answered is "Cancel".
 */
export function unsavedTabsQuestionClosed(): void {
  const closing = UnsavedTabsStore.getState().pending;
  UnsavedTabsStore.setState({ isOpen: false });
  setTimeout(() => {
    if (closing && UnsavedTabsStore.getState().pending === closing) keepDirtyTabs();
  }, 0);
}

/** Saves the dirty tabs one after another; goes on only when every save succeeded. */
export async function saveDirtyTabsAndContinue(): Promise<boolean> {
  const { saveTab, pending } = UnsavedTabsStore.getState();
  if (!pending) return true;
  if (!saveTab) return false;
  UnsavedTabsStore.setState({ isSaving: true });
  let allSaved = true;
  try {
    for (const tab of dirtyTabs()) {
      if (!(await saveTab(tab).catch(() => false))) {
        allSaved = false;
        break;
      }
    }
  } finally {
    UnsavedTabsStore.setState({ isSaving: false });
  }
  if (allSaved) answer(true);
  return allSaved;
}

export function useUnsavedTabsQuestionOpen(): boolean {
  return useStore(UnsavedTabsStore, (s) => s.isOpen);
}

export function useUnsavedTabsSaving(): boolean {
  return useStore(UnsavedTabsStore, (s) => s.isSaving);
}
