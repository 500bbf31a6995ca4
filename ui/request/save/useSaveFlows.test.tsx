import { QueryClient } from "@tanstack/react-query";
import { act, fireEvent, renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ResponseDisplay } from "../../features/response_display/response_display_store";
import { TabsStore, type RequestTab } from "../../workspace/tabs/tabs_store";
import { newEditorRequest } from "../editor_request";
import type { DisplayResponse } from "../example_response";
import { exampleResponseBaseline, toExampleResponse } from "../example_response";
import { type SaveFlowsInput, useSaveFlows } from "./useSaveFlows";

vi.mock("../../shell/toasts", () => ({ success: vi.fn(), error: vi.fn() }));

const shown: DisplayResponse = { status: 200, statusText: "OK", ok: true, timeMs: 1, sizeBytes: 2, headers: {}, body: "{}", contentType: "application/json" };

function setup(tab: Partial<RequestTab>, extra: Partial<SaveFlowsInput> = {}) {
  TabsStore.getState().reset();
  TabsStore.getState().addTab({ id: "t1", title: "R", request: newEditorRequest("R"), folderId: 4, requestId: 9, ...tab });
  const input: SaveFlowsInput = {
    activeId: 1,
    queryClient: new QueryClient(),
    activeTab: TabsStore.getState().tabs[0],
    activeExample: null,
    selectionKindRef: { current: "request" },
    setSelection: vi.fn(),
    setNamePromptTarget: vi.fn(),
    environmentsOpen: false,
    environmentsTabActive: false,
    envSaveShortcutRef: { current: vi.fn() },
    updateRequestM: { mutateAsync: vi.fn(async () => ({})) },
    createRequestM: { mutateAsync: vi.fn(async () => ({ id: 3 })) },
    updateExampleM: { mutateAsync: vi.fn(async () => ({})) },
    setTabSaved: vi.fn(),
    response: null,
    showEntry: vi.fn(),
    ...extra,
  };
  const hook = renderHook((props: SaveFlowsInput) => useSaveFlows(props), { initialProps: input });
  return { input, hook };
}

const press = (target: Element, init: KeyboardEventInit) => fireEvent.keyDown(target, init);

beforeEach(() => {
  vi.spyOn(navigator, "userAgent", "get").mockReturnValue("Linux");
});

describe("Mod+S", () => {
  it("saves a dirty tab by the physical key, whatever character it types", async () => {
    const { input } = setup({ isDirty: true });
    await act(async () => press(document.body, { code: "KeyS", key: "ы", ctrlKey: true }));
    expect(input.updateRequestM.mutateAsync).toHaveBeenCalledOnce();
  });

  it.each([
    ["another key typing s", { code: "KeyD", key: "s", ctrlKey: true }, {}],
    ["with Shift", { code: "KeyS", ctrlKey: true, shiftKey: true }, {}],
    ["without Mod", { code: "KeyS" }, {}],
    ["a clean tab", { code: "KeyS", ctrlKey: true }, { isDirty: false }],
  ])("does nothing for %s", async (_, init, tab) => {
    const { input } = setup({ isDirty: true, ...tab });
    await act(async () => press(document.body, init));
    expect(input.updateRequestM.mutateAsync).not.toHaveBeenCalled();
  });

  it("does nothing inside a dialog or while a folder is selected", async () => {
    const { input } = setup({ isDirty: true }, { selectionKindRef: { current: "folder" } });
    await act(async () => press(document.body, { code: "KeyS", ctrlKey: true }));
    input.selectionKindRef.current = "request";
    const dialog = document.createElement("div");
    dialog.setAttribute("role", "dialog");
    const field = dialog.appendChild(document.createElement("input"));
    document.body.appendChild(dialog);
    await act(async () => press(field, { code: "KeyS", ctrlKey: true }));
    dialog.remove();
    expect(input.updateRequestM.mutateAsync).not.toHaveBeenCalled();
  });

  it("saves the variables instead while their tab is active", async () => {
    const { input } = setup({ isDirty: true }, { environmentsOpen: true, environmentsTabActive: true });
    await act(async () => press(document.body, { code: "KeyS", ctrlKey: true }));
    expect(input.envSaveShortcutRef.current).toHaveBeenCalledOnce();
    expect(input.updateRequestM.mutateAsync).not.toHaveBeenCalled();
  });
});

describe("example tabs", () => {
  const record = { id: 5, name: "Ok", ...toExampleResponse({ ...shown, body: '{"stored":true}' }) };

  it("show the stored response of their record, and an edit makes them dirty", () => {
    const showEntry = vi.fn();
    const baseline = exampleResponseBaseline(record.response, record.response_info);
    const { hook, input } = setup({ exampleId: 5, sourceExamples: [record as never], baselineExampleResponse: baseline }, { showEntry });
    expect(showEntry).toHaveBeenCalledWith(expect.objectContaining({ response: expect.objectContaining({ body: '{\n  "stored": true\n}' }) }));
    expect(ResponseDisplay.getState().getEntry("example:5")?.response?.body).toBe('{\n  "stored": true\n}');
    const first = showEntry.mock.calls[0][0].response as DisplayResponse;
    hook.rerender({ ...input, response: first });
    expect(hook.result.current.exampleResponseDirty).toBe(false);
    expect(hook.result.current.dirty).toBe(false);

    act(() => hook.result.current.handleExampleResponseChange({ status: 404 }));
    const edited = showEntry.mock.lastCall![0].response as DisplayResponse;
    expect(edited).toMatchObject({ status: 404, ok: false, body: '{\n  "stored": true\n}' });
    hook.rerender({ ...input, response: edited });
    expect(hook.result.current.dirty).toBe(true);
    // The record still holds the older response: the edit stays shown.
    expect(showEntry.mock.lastCall![0].response).toBe(edited);
  });
});
