// The save half of the request tab controller: Save, Mod+S, "Save as Example" and the
// editing and showing of an example's response. The controller passes in what the
// workspace screen gave it plus its shown response and the setter of its shown entry.

import type { QueryClient } from "@tanstack/react-query";
import { type RefObject, useCallback, useEffect, useMemo, useRef } from "react";
import { type CachedResponse, type ResponseDisplayEntry, responseDisplayKeyOf } from "../../features/response_display/display_entry";
import { ResponseDisplay } from "../../features/response_display/response_display_store";
import type { Id, RequestExample } from "../../service/records";
import * as toasts from "../../shell/toasts";
import { isSaveShortcut } from "../../workspace/keyboard";
import type { TreeSelection } from "../../workspace/tree_helpers";
import { type RequestTab, type TabSavedOptions, TabsStore } from "../../workspace/tabs/tabs_store";
import type { DisplayResponse } from "../example_response";
import { askCutResponseConfirm } from "./cut_response_store";
import { applyExampleResponsePatch, isExampleResponseDirty, storedExampleResponseToShow } from "./example_response_state";
import { createSaveFlows, type NamePromptTarget, type SaveFlowDeps } from "./save_flows";

type Mutation<A> = { mutateAsync(args: A): Promise<unknown> };

export type SaveFlowsInput = {
  activeId: Id | null | undefined;
  queryClient: QueryClient;
  activeTab: RequestTab | null | undefined;
  activeExample: RequestExample | null | undefined;
  selectionKindRef: RefObject<string | null | undefined>;
  setSelection(selection: TreeSelection | null): void;
  setNamePromptTarget(target: NamePromptTarget): void;
  environmentsOpen: boolean;
  environmentsTabActive: boolean;
  envSaveShortcutRef: RefObject<(() => unknown) | null | undefined>;
  updateRequestM: Mutation<{ folderId: Id; requestId: number } & Record<string, unknown>>;
  createRequestM: Mutation<{ folderId: Id } & Record<string, unknown>>;
  updateExampleM: Mutation<{ requestId: Id; exampleId: Id; name: string } & Record<string, unknown>>;
  setTabSaved(tabId: string, requestId: number, title: string, options?: TabSavedOptions): void;
  /** The controller's shown response and the setter of its whole shown entry. */
  response: CachedResponse | null;
  showEntry(entry: ResponseDisplayEntry): void;
};

const isExample = (tab: RequestTab | null | undefined) => !!tab && tab.exampleId !== undefined && tab.exampleId !== null;

function activeTabNow(): RequestTab | undefined {
  const { tabs, activeTabId } = TabsStore.getState();
  return tabs.find((t) => t.id === activeTabId);
}

function entryWith(response: DisplayResponse): ResponseDisplayEntry {
  return { response, errorMessage: null, failedRequest: null, cancelled: false };
}

export function useSaveFlows(input: SaveFlowsInput) {
  const latest = useRef(input);
  latest.current = input;

  const flows = useMemo(() => {
    const deps: SaveFlowDeps = {
      tabsState: () => TabsStore.getState(),
      activeExample: () => latest.current.activeExample,
      shownResponse: () => latest.current.response,
      getEntry: (key) => ResponseDisplay.getState().getEntry(key) ?? undefined,
      workspaceId: () => latest.current.activeId,
      get queryClient() {
        return latest.current.queryClient;
      },
      updateRequestM: (args) => latest.current.updateRequestM.mutateAsync(args),
      createRequestM: (args) => latest.current.createRequestM.mutateAsync(args),
      updateExampleM: (args) => latest.current.updateExampleM.mutateAsync(args),
      setTabSaved: (...args) => latest.current.setTabSaved(...args),
      setSelection: (selection) => latest.current.setSelection(selection),
      setNamePromptTarget: (target) => latest.current.setNamePromptTarget(target),
      confirmCutResponse: askCutResponseConfirm,
      success: toasts.success,
      error: toasts.error,
    };
    return createSaveFlows(deps);
  }, []);

  const { activeTab, response } = input;
  const exampleResponseDirty = isExampleResponseDirty(isExample(activeTab), response, activeTab?.baselineExampleResponse);
  const dirty = !!activeTab?.isDirty || exampleResponseDirty;

  const handleExampleResponseChange = useCallback((patch: Partial<DisplayResponse>) => {
    const tab = activeTabNow();
    if (!tab || !isExample(tab)) return;
    const entry = entryWith(applyExampleResponsePatch(latest.current.response, patch));
    ResponseDisplay.getState().setEntry(responseDisplayKeyOf(tab), entry);
    latest.current.showEntry(entry);
  }, []);

  // Mod+S, ahead of the code editors' own key handling.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!isSaveShortcut(e)) return;
      if (e.target instanceof Element && e.target.closest('[role="dialog"]')) return;
      const now = latest.current;
      if (now.environmentsOpen && now.environmentsTabActive) {
        e.preventDefault();
        void now.envSaveShortcutRef.current?.();
        return;
      }
      const tab = activeTabNow();
      if (!tab?.request) return;
      const kind = now.selectionKindRef.current;
      if (kind === "project" || kind === "folder") return;
      // Edits of an example's response alone count too, as they do for the Save button.
      const responseDirty = isExampleResponseDirty(isExample(tab), now.response, tab.baselineExampleResponse);
      if (!tab.isDirty && !responseDirty) return;
      e.preventDefault();
      void flows.handleSave();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [flows]);

  // An example tab shows its stored response unless the tab holds something newer.
  const record = isExample(activeTab)
    ? (input.activeExample ?? activeTab!.sourceExamples?.find((e) => Number(e.id) === Number(activeTab!.exampleId)) ?? null)
    : null;
  useEffect(() => {
    if (!activeTab || !isExample(activeTab)) return;
    const key = responseDisplayKeyOf(activeTab);
    const toShow = storedExampleResponseToShow({
      record,
      stored: ResponseDisplay.getState().getEntry(key)?.response ?? null,
      baselineExampleResponse: activeTab.baselineExampleResponse,
      responseDirty: exampleResponseDirty,
    });
    if (!toShow) return;
    const entry = entryWith(toShow);
    ResponseDisplay.getState().setEntry(key, entry);
    latest.current.showEntry(entry);
  }, [activeTab, record, activeTab?.baselineExampleResponse, exampleResponseDirty]);

  return useMemo(
    () => ({
      handleSave: flows.handleSave,
      handleSaveAsExample: flows.handleSaveAsExample,
      handleExampleResponseChange,
      exampleResponseDirty,
      dirty,
    }),
    [flows, handleExampleResponseChange, exampleResponseDirty, dirty],
  );
}
