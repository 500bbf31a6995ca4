import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it, vi } from "vitest";
import type { CachedResponse, ResponseDisplayEntry } from "../../features/response_display/display_entry";
import { TRUNCATION_SUFFIX } from "../../features/response_display/display_entry";
import type { RequestTab } from "../../workspace/tabs/tabs_store";
import { newEditorRequest } from "../editor_request";
import { defaultExampleResponse } from "./example_response_state";
import { createSaveFlows, type SaveFlowDeps, saveTexts } from "./save_flows";

function setup(tab: Partial<RequestTab> | null, shown: CachedResponse | null = null, confirm = true) {
  const tabs = tab ? [{ id: "t1", title: "", isDirty: true, sourceExamples: [], request: newEditorRequest("R"), ...tab } as RequestTab] : [];
  const toasts: string[] = [];
  const deps: SaveFlowDeps = {
    tabsState: () => ({ tabs, activeTabId: tabs[0]?.id ?? null }),
    activeExample: () => null,
    shownResponse: () => shown,
    getEntry: (): ResponseDisplayEntry | undefined => undefined,
    workspaceId: () => 1,
    queryClient: new QueryClient(),
    updateRequestM: vi.fn(async () => ({})),
    createRequestM: vi.fn(async () => ({ id: 5 })),
    updateExampleM: vi.fn(async () => ({})),
    setTabSaved: vi.fn(),
    setSelection: vi.fn(),
    setNamePromptTarget: vi.fn(),
    confirmCutResponse: vi.fn(async () => confirm),
    success: (t) => toasts.push("ok: " + t),
    error: (t) => toasts.push("error: " + t),
  };
  return { deps, toasts, flows: createSaveFlows(deps) };
}

describe("handleSave refusals", () => {
  it.each([
    ["example tab with an unusable request id", { exampleId: 3, requestId: 0 }, saveTexts.invalidExampleTab],
    ["request tab with an unusable request id", { requestId: -2, folderId: 1 }, saveTexts.invalidRequestTab],
    ["request tab without a folder", { requestId: 2 }, saveTexts.missingFolder],
    ["draft without a folder", {}, saveTexts.noTargetFolder],
  ])("%s", async (_, tab, message) => {
    const { flows, toasts, deps } = setup(tab);
    expect(await flows.handleSave()).toBe(false);
    expect(toasts).toEqual(["error: " + message]);
    expect(deps.setTabSaved).not.toHaveBeenCalled();
  });

  it("a tab without a request saves nothing and says nothing", async () => {
    const { flows, toasts } = setup({ request: undefined, requestId: 2, folderId: 1 });
    expect(await flows.handleSave()).toBe(false);
    expect(toasts).toEqual([]);
  });

  it("a refused call shows the service's text and leaves the tab alone", async () => {
    const { flows, toasts, deps } = setup({ requestId: 2, folderId: 1 });
    deps.updateRequestM = vi.fn(async () => Promise.reject(new Error("Name is taken")));
    expect(await flows.handleSave()).toBe(false);
    expect(toasts).toEqual(["error: Name is taken"]);
    expect(deps.setTabSaved).not.toHaveBeenCalled();
  });
});

describe("draft save", () => {
  it("a draft closed while its request was created is not reported as created", async () => {
    const { flows, toasts, deps } = setup({ folderId: 4 });
    deps.setTabSaved = vi.fn(); // the tab is gone: nothing takes the id
    expect(await flows.handleSave()).toBe(false);
    expect(toasts).toEqual([]);
    expect(deps.setTabSaved).toHaveBeenCalledWith("t1", 5, "R");
  });
});

describe("example tab save", () => {
  it("never shown nor stored: the example keeps its stored pair", async () => {
    const record = { id: 3, response: '{"a":1}', response_info: '{"status":201}' };
    const { flows, deps } = setup({ exampleId: 3, requestId: 2, sourceExamples: [record as never] });
    expect(await flows.handleSave()).toBe(true);
    expect(deps.updateExampleM).toHaveBeenCalledWith(expect.objectContaining({ response: '{"a":1}', response_info: '{"status":201}', name: "R" }));
    const baseline = vi.mocked(deps.setTabSaved).mock.calls[0][3]!.exampleResponseBaseline!;
    expect(JSON.parse(JSON.parse(baseline).response_info).status).toBe(201);
  });
});

describe("example tab with a response that came back cut", () => {
  it.each([
    ["declined: nothing is sent", false, 0],
    ["accepted: the cut text is saved", true, 1],
  ])("%s", async (_, agree, calls) => {
    const cut: CachedResponse = { ...defaultExampleResponse, body: "y".repeat(48_000) + TRUNCATION_SUFFIX, bodyCut: true };
    const { flows, deps } = setup({ exampleId: 3, requestId: 2 }, null, agree);
    deps.getEntry = (key) => (key === "example:3" ? { response: cut, errorMessage: null, failedRequest: null, cancelled: false } : undefined);
    expect(await flows.handleSave()).toBe(agree);
    expect(deps.confirmCutResponse).toHaveBeenCalledOnce();
    expect(deps.updateExampleM).toHaveBeenCalledTimes(calls);
    expect(deps.setTabSaved).toHaveBeenCalledTimes(calls);
  });
});

describe("Save as Example", () => {
  const full = { ...defaultExampleResponse, body: "x".repeat(60_000), sizeBytes: 60_000 };

  it.each([
    ["no response shown", { requestId: 2 }, null],
    ["a draft tab", {}, full],
  ])("refused with %s", async (_, tab, shown) => {
    const { flows, toasts, deps } = setup(tab, shown);
    await flows.handleSaveAsExample();
    expect(toasts).toEqual(["error: " + saveTexts.saveRequestFirst]);
    expect(deps.setNamePromptTarget).not.toHaveBeenCalled();
  });

  it("takes the body as received, without asking", async () => {
    const { flows, deps } = setup({ requestId: 2, folderId: 1 }, full);
    await flows.handleSaveAsExample();
    expect(deps.confirmCutResponse).not.toHaveBeenCalled();
    const target = vi.mocked(deps.setNamePromptTarget).mock.calls[0][0];
    expect(target).toMatchObject({ kind: "example", requestId: 2 });
    expect(target.payload.response).toHaveLength(60_000);
  });

  it.each([
    ["declined", false, 0],
    ["accepted", true, 1],
  ])("a response that came back cut is saved only when the user agrees (%s)", async (_, agree, prompts) => {
    const cut: CachedResponse = { ...full, body: "x".repeat(48_000) + TRUNCATION_SUFFIX, bodyCut: true };
    const { flows, deps } = setup({ requestId: 2, folderId: 1 }, cut, agree);
    await flows.handleSaveAsExample();
    expect(deps.confirmCutResponse).toHaveBeenCalledOnce();
    expect(deps.setNamePromptTarget).toHaveBeenCalledTimes(prompts);
    if (prompts) expect(vi.mocked(deps.setNamePromptTarget).mock.calls[0][0].payload).not.toHaveProperty("bodyCut");
  });
});
