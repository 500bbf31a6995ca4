// The tab send flow without React: one send slot for the whole editor, the entry shown
// for the active tab, and its mirroring into the response display cache.

import { createStore, type StoreApi } from "zustand";
import type { DisplayResponse } from "../example_response";
import type { EditorRequest } from "../editor_request";
import { attachRememberedFilePaths, missingFileError } from "../multipart_files";
import { formatSendError, type PreparedRequest } from "../send_bridge";
import type { VariableLike } from "../substitute_variables";
import {
  emptyDisplayEntry,
  type ResponseDisplayEntry,
  responseDisplayKeyOf,
} from "../../features/response_display/display_entry";
import type { ResponseDisplayState } from "../../features/response_display/response_display_store";
import { isCancellation, prepareHeadersAndBody, resolveSendUrl, willBeMultipart, type FailedRequest } from "./prepare_send";

/** The fields of a tab the flow reads. */
export type SendTab = {
  id: string;
  request?: EditorRequest;
  requestId?: number | null;
  exampleId?: number | null;
};

export type ShownState = ResponseDisplayEntry & { isSending: boolean; sendingTabId: string | null };

export type ProxySettings = {
  useSystemProxyForRequests: boolean;
  customProxyUrl: string;
  customProxyUsername: string;
  customProxyPassword: string;
};

export type SendControllerDeps = {
  tabsState: () => { tabs: SendTab[]; activeTabId: string | null };
  display: StoreApi<ResponseDisplayState>;
  send: (request: PreparedRequest, signal: AbortSignal) => Promise<DisplayResponse>;
  settings: () => ProxySettings;
};

const idleShown: ShownState = { ...emptyDisplayEntry, isSending: false, sendingTabId: null };

function entryOf(state: ShownState): ResponseDisplayEntry {
  return {
    response: state.response,
    errorMessage: state.errorMessage,
    failedRequest: state.failedRequest,
    cancelled: state.cancelled,
  };
}

function sameEntry(a: ResponseDisplayEntry, b: ResponseDisplayEntry): boolean {
  return a.response === b.response && a.errorMessage === b.errorMessage && a.failedRequest === b.failedRequest && a.cancelled === b.cancelled;
}

function isExample(tab: SendTab): boolean {
  return tab.exampleId !== undefined && tab.exampleId !== null;
}

export function createSendController(deps: SendControllerDeps) {
  const shown = createStore<ShownState>()(() => ({ ...idleShown }));
  let envs: readonly VariableLike[] = [];
  let slot: AbortController | null = null;
  let inFlightTabId: string | null = null;
  let tracked: { id: string; key: string; tab: SendTab } | null = null;

  const activeTab = (): SendTab | undefined => {
    const { tabs, activeTabId } = deps.tabsState();
    return tabs.find((t) => t.id === activeTabId);
  };

  // Whatever is shown is written under the tracked tab's key whenever it changes.
  const unsubscribe = shown.subscribe((state, before) => {
    if (!tracked) return;
    const now = entryOf(state);
    const was = entryOf(before);
    if (sameEntry(now, was)) return;
    // An outcome is stored before it is shown; the same entry is not written twice.
    writeShown(tracked.key);
  });

  // Writes the shown entry under a key unless the store already holds exactly it.
  const writeShown = (key: string) => {
    const now = entryOf(shown.getState());
    const held = deps.display.getState().getEntry(key);
    if (held && sameEntry(held, now)) return;
    deps.display.getState().setEntry(key, now);
  };

  const showEntry = (entry: ResponseDisplayEntry) => shown.setState(entryOf({ ...idleShown, ...entry }));

  const restoreResponseState = (tab: SendTab | null | undefined) => {
    if (!tab) {
      showEntry(emptyDisplayEntry);
      return;
    }
    const key = responseDisplayKeyOf(tab);
    const held = deps.display.getState().getEntry(key);
    if (held) {
      deps.display.getState().touchEntry(key);
      showEntry({
        response: held.response ?? null,
        errorMessage: held.errorMessage ?? null,
        failedRequest: held.failedRequest ?? null,
        cancelled: held.cancelled === true,
      });
    } else showEntry(emptyDisplayEntry);
  };

  /** Follows the active tab of the current project (none while there is none). */
  const trackActiveTab = (tab: SendTab | null | undefined) => {
    const hydrated = deps.display.getState().hydrated;
    if (!tab) {
      tracked = null;
      return;
    }
    const key = responseDisplayKeyOf(tab);
    if (tracked && tracked.id === tab.id) {
      if (tracked.key !== key) {
        tracked = { id: tab.id, key, tab };
        writeShown(key);
      } else tracked = { id: tab.id, key, tab };
      return;
    }
    if (tracked) {
      const current = deps.tabsState().tabs.find((t) => t.id === tracked!.id) ?? tracked.tab;
      writeShown(responseDisplayKeyOf(current));
    }
    tracked = { id: tab.id, key, tab };
    if (hydrated) restoreResponseState(tab);
    else writeShown(key);
  };

  /** Restores the tracked tab once the display cache has loaded. */
  const onHydrated = () => {
    if (tracked) restoreResponseState(deps.tabsState().tabs.find((t) => t.id === tracked!.id) ?? tracked.tab);
  };

  const finish = (own: AbortController, tabId: string) => {
    if (slot === own) slot = null;
    if (inFlightTabId === tabId) {
      inFlightTabId = null;
      shown.setState({ isSending: false, sendingTabId: null });
    }
  };

  const deliver = (tabId: string, key: string, entry: ResponseDisplayEntry) => {
    deps.display.getState().setEntry(key, entry);
    if (deps.tabsState().activeTabId === tabId) showEntry(entry);
  };

  const handleSend = async (): Promise<void> => {
    const tab = activeTab();
    if (!tab || !tab.request || isExample(tab)) return;
    if (inFlightTabId === tab.id) return;
    slot?.abort();
    const own = new AbortController();
    slot = own;
    inFlightTabId = tab.id;
    const key = responseDisplayKeyOf(tab);
    const request = tab.request;
    shown.setState({ ...idleShown, isSending: true, sendingTabId: tab.id });
    deps.display.getState().setEntry(key, emptyDisplayEntry);
    const sendEnvs = envs;
    let failedRequest: FailedRequest | null = null;
    try {
      const url = resolveSendUrl(request, sendEnvs);
      if (url.kind === "refused") {
        deliver(tab.id, key, { ...emptyDisplayEntry, errorMessage: url.message, failedRequest: url.failedRequest });
        return;
      }
      failedRequest = { method: request.method, url: url.finalUrl };
      if (deps.tabsState().activeTabId === tab.id) shown.setState({ failedRequest });
      const rows = attachRememberedFilePaths(tab.requestId, request.bodyFields ?? []);
      const missing = willBeMultipart(request) ? missingFileError(rows) : null;
      if (missing) {
        deliver(tab.id, key, { ...emptyDisplayEntry, errorMessage: missing, failedRequest });
        return;
      }
      const prepared = prepareHeadersAndBody(request, rows, sendEnvs);
      const settings = deps.settings();
      const response = await deps.send(
        {
          method: request.method,
          url: url.finalUrl,
          headers: prepared.headers,
          body: prepared.body,
          ...(prepared.multipartParts ? { multipartParts: prepared.multipartParts } : {}),
          useSystemProxy: settings.useSystemProxyForRequests,
          customProxyUrl: settings.customProxyUrl,
          customProxyUsername: settings.customProxyUsername,
          customProxyPassword: settings.customProxyPassword,
        },
        own.signal,
      );
      if (own.signal.aborted) return;
      deliver(tab.id, key, { response, errorMessage: null, failedRequest, cancelled: false });
    } catch (failure) {
      if (isCancellation(failure)) deliver(tab.id, key, { ...emptyDisplayEntry, failedRequest, cancelled: true });
      else deliver(tab.id, key, { ...emptyDisplayEntry, errorMessage: formatSendError(failure), failedRequest });
    } finally {
      finish(own, tab.id);
    }
  };

  const handleCancelSend = () => {
    slot?.abort();
    slot = null;
    inFlightTabId = null;
    shown.setState({ isSending: false, sendingTabId: null, cancelled: true, errorMessage: null, response: null });
    const tab = activeTab();
    if (tab) {
      const failedRequest = shown.getState().failedRequest;
      deps.display.getState().setEntry(responseDisplayKeyOf(tab), { ...emptyDisplayEntry, failedRequest, cancelled: true });
    }
  };

  const resetSendState = () => {
    shown.setState({ response: null, errorMessage: null, cancelled: false });
    slot?.abort();
    slot = null;
  };

  return {
    shown,
    setEnvs: (next: readonly VariableLike[]) => {
      envs = next;
    },
    handleSend,
    handleCancelSend,
    resetSendState,
    restoreResponseState,
    trackActiveTab,
    onHydrated,
    /** Replaces the whole shown entry (the save flows show an example's response with it). */
    restoreEntry: showEntry,
    dispose: () => {
      unsubscribe();
    },
  };
}

export type SendController = ReturnType<typeof createSendController>;
