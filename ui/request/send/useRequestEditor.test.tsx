import { act, renderHook } from "@testing-library/react";
import { QueryClient } from "@tanstack/react-query";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TabsStore } from "../../workspace/tabs/tabs_store";
import { newEditorRequest } from "../editor_request";
import { broadcastResponsePlacement } from "../response/response_placement";
import { useRequestEditor, type RequestEditorInput } from "./useRequestEditor";

const sent = vi.hoisted(() => [] as { url: string; signal: AbortSignal }[]);
vi.mock("../send_bridge", async (original) => ({
  ...(await original<typeof import("../send_bridge")>()),
  sendPreparedRequest: (request: { url: string }, signal: AbortSignal) => {
    sent.push({ url: request.url, signal });
    return new Promise(() => {});
  },
}));

const noMutation = { mutateAsync: () => Promise.reject(new Error("unused")) };

function input(): RequestEditorInput {
  const state = TabsStore.getState();
  const activeTab = state.tabs.find((t) => t.id === state.activeTabId) ?? null;
  return {
    activeId: 1,
    queryClient: new QueryClient(),
    activeTab,
    activeTabForCurrentProject: activeTab,
    activeExample: null,
    selectionKindRef: { current: null },
    setSelection: () => {},
    setNamePromptTarget: () => {},
    envs: [],
    environmentsOpen: false,
    environmentsTabActive: false,
    envSaveShortcutRef: { current: null },
    updateRequestM: noMutation,
    createRequestM: noMutation,
    updateExampleM: noMutation,
    setTabSaved: state.setTabSaved,
    updateTabRequest: state.updateTabRequest,
  };
}

const modEnter = (target: EventTarget = document.body) =>
  act(() => {
    target.dispatchEvent(new KeyboardEvent("keydown", { code: "Enter", key: "Enter", ctrlKey: true, bubbles: true, cancelable: true }));
  });

beforeEach(() => {
  sent.length = 0;
  localStorage.clear();
  TabsStore.getState().reset();
  TabsStore.getState().addTab({ id: "a", requestId: 7, title: "A", request: { ...newEditorRequest("A"), url: "http://h.test/x" } });
});
afterEach(() => TabsStore.getState().reset());

describe("useRequestEditor", () => {
  it("sends once on Mod+Enter and marks the current tab as sending", () => {
    const { result } = renderHook(() => useRequestEditor(input()));
    modEnter();
    modEnter();
    expect(sent.map((s) => s.url)).toEqual(["http://h.test/x"]);
    expect(result.current.isCurrentTabSending).toBe(true);
  });

  it("leaves Mod+Enter inside a dialog alone", () => {
    renderHook(() => useRequestEditor(input()));
    const dialog = document.createElement("div");
    dialog.setAttribute("role", "dialog");
    const field = document.createElement("input");
    dialog.append(field);
    document.body.append(dialog);
    modEnter(field);
    dialog.remove();
    expect(sent).toHaveLength(0);
  });

  it("follows the placement event and brings the size stored for it", () => {
    localStorage.setItem("kobu-pm-response-width", "500");
    const { result } = renderHook(() => useRequestEditor(input()));
    expect([result.current.responsePlacement, result.current.responsePanelSize]).toEqual(["bottom", 320]);
    act(() => broadcastResponsePlacement("right"));
    expect(result.current.responsePlacement).toBe("right");
    expect(result.current.responsePanelConfig.direction).toBe("horizontal");
    expect(result.current.responsePanelSize).toBe(500);
  });

  it("Cancel ends the send in flight and shows the cancellation", () => {
    const { result } = renderHook(() => useRequestEditor(input()));
    modEnter();
    act(() => result.current.handleCancelSend());
    expect(sent[0].signal.aborted).toBe(true);
    expect(result.current.cancelled).toBe(true);
    expect(result.current.isSending).toBe(false);
  });
});
