// The request tab controller: send, cancel and the shown entry of the active tab
// (send_controller.ts), the layout state of the response panel, and the save flows.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useStore } from "zustand";
import { ResponseDisplay } from "../../features/response_display/response_display_store";
import { AppSettingsStore } from "../../shell/app_settings_store";
import { isInDialogOrEditor, isSendShortcut } from "../../workspace/keyboard";
import { type RequestTab, TabsStore } from "../../workspace/tabs/tabs_store";
import type { EditorRequest } from "../editor_request";
import {
  placementOfEvent,
  readResponsePlacement,
  responseLayoutChangeEvent,
  responsePanelConfig,
  type ResponsePlacement,
} from "../response/response_placement";
import { usePersistedSize } from "../response/usePersistedSize";
import { type SaveFlowsInput, useSaveFlows } from "../save/useSaveFlows";
import { sendPreparedRequest } from "../send_bridge";
import type { VariableLike } from "../substitute_variables";
import { createSendController, type SendController } from "./send_controller";

export type RequestEditorInput = Omit<SaveFlowsInput, "response" | "showEntry"> & {
  workspace?: unknown;
  activeTabId?: string | null;
  activeTabForCurrentProject: RequestTab | null | undefined;
  editorRequest?: EditorRequest | null;
  envs: readonly VariableLike[];
  updateTabRequest(tabId: string, patch: Partial<EditorRequest>): void;
  tabs?: RequestTab[];
};

function activeTabNow(): RequestTab | undefined {
  const { tabs, activeTabId } = TabsStore.getState();
  return tabs.find((t) => t.id === activeTabId);
}

/** One controller for the component's lifetime, created with the stores it works on. */
function useSendController(): SendController {
  const [controller] = useState(() =>
    createSendController({
      tabsState: () => TabsStore.getState(),
      display: ResponseDisplay,
      send: sendPreparedRequest,
      settings: () => AppSettingsStore.getState(),
    }),
  );
  useEffect(() => () => controller.dispose(), [controller]);
  return controller;
}

function useResponsePlacement(): ResponsePlacement {
  const [placement, setPlacement] = useState<ResponsePlacement>(readResponsePlacement);
  useEffect(() => {
    const onChange = (event: Event) => {
      const next = placementOfEvent(event);
      if (next) setPlacement(next);
    };
    window.addEventListener(responseLayoutChangeEvent, onChange);
    return () => window.removeEventListener(responseLayoutChangeEvent, onChange);
  }, []);
  return placement;
}

export function useRequestEditor(input: RequestEditorInput) {
  const controller = useSendController();
  const shown = useStore(controller.shown);
  const hydrated = useStore(ResponseDisplay, (s) => s.hydrated);
  controller.setEnvs(input.envs);

  // Mirroring: follow the active tab of the current project (its id and display key).
  const active = input.activeTabForCurrentProject ?? null;
  const activeKey = active ? `${active.id}|${active.requestId ?? ""}|${active.exampleId ?? ""}` : "";
  const activeRef = useRef(active);
  activeRef.current = active;
  useEffect(() => {
    controller.trackActiveTab(activeRef.current);
  }, [controller, activeKey]);
  useEffect(() => {
    if (hydrated) controller.onHydrated();
  }, [controller, hydrated]);

  const responsePlacement = useResponsePlacement();
  const config = responsePanelConfig(responsePlacement);
  const [responsePanelSize, setResponsePanelSize] = usePersistedSize(config.storageKey, config.defaultSize, config.minSize, config.maxSize);
  const [responseModelTabActive, setResponseModelTabActive] = useState(false);

  const showEntry = controller.restoreEntry;
  const save = useSaveFlows({ ...input, response: shown.response, showEntry });

  const { updateTabRequest } = input;
  const handleEditorChange = useCallback(
    (patch: Partial<EditorRequest>) => {
      const id = TabsStore.getState().activeTabId;
      if (id) updateTabRequest(id, patch);
    },
    [updateTabRequest],
  );

  // Mod+Enter anywhere outside dialogs and code editors.
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!isSendShortcut(e) || isInDialogOrEditor(e.target)) return;
      const tab = activeTabNow();
      if (!tab?.request || (tab.exampleId !== undefined && tab.exampleId !== null)) return;
      e.preventDefault();
      void controller.handleSend();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [controller]);

  const isCurrentTabSending = shown.isSending && !!active && shown.sendingTabId === active.id;

  return useMemo(
    () => ({
      response: shown.response,
      errorMessage: shown.errorMessage,
      failedRequest: shown.failedRequest,
      cancelled: shown.cancelled,
      isSending: shown.isSending,
      isCurrentTabSending,
      dirty: save.dirty,
      exampleResponseDirty: save.exampleResponseDirty,
      responsePlacement,
      responsePanelConfig: config,
      responsePanelSize,
      setResponsePanelSize,
      responseModelTabActive,
      setResponseModelTabActive,
      restoreResponseState: controller.restoreResponseState,
      resetSendState: controller.resetSendState,
      handleEditorChange,
      handleSend: controller.handleSend,
      handleCancelSend: controller.handleCancelSend,
      handleSave: save.handleSave,
      handleSaveAsExample: save.handleSaveAsExample,
      handleExampleResponseChange: save.handleExampleResponseChange,
    }),
    [shown, isCurrentTabSending, save, responsePlacement, config, responsePanelSize, setResponsePanelSize, responseModelTabActive, controller, handleEditorChange],
  );
}
