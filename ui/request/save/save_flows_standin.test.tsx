// The save flows against the local stand-in of the service, through the real mutation
// hooks and cache: a draft becomes a request, a request and an example are updated, and a
// draft is never bound to a same-named request another member made meanwhile.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ServiceApiClient } from "../../service/api_client";
import * as api from "../../service/endpoints";
import { useCreateRequest, useUpdateExample, useUpdateRequest } from "../../service/mutations";
import { positiveIdOf } from "../../service/normalisers";
import { type StandinProcess, startStandinProcess } from "../../service/testing/standin_process";
import { workspaceQueryKey } from "../../service/query_keys";
import { findFolder } from "../../workspace/tree_helpers";
import { type RequestTab, TabsStore } from "../../workspace/tabs/tabs_store";
import { newEditorRequest } from "../editor_request";
import type { DisplayResponse } from "../example_response";
import type { ResponseDisplayEntry } from "../../features/response_display/display_entry";
import { createSaveFlows, saveTexts, type SaveFlowDeps } from "./save_flows";

let standin: StandinProcess;
let origin = "";
let token = "tok-owner";
let workspaceId = 0;
let folderId = 0;

beforeAll(async () => {
  standin = await startStandinProcess();
  origin = standin.origin;
  ServiceApiClient.defaults.baseURL = origin + "/api/users";
  ServiceApiClient.defaults.adapter = "http";
  ServiceApiClient.interceptors.request.use((config) => {
    config.headers.set("Authorization", `Bearer ${token}`);
    return config;
  });
  const seeded = await fetch(`${origin}/__test/seed`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({
      users: [
        { mobile: "09120000001", name: "Owner", token: "tok-owner" },
        { mobile: "09120000002", name: "Guest", token: "tok-guest" },
      ],
      workspaces: [{ name: "Team", owner: "09120000001", members: ["09120000002"] }],
    }),
  }).then((r) => r.json());
  workspaceId = seeded.data.workspaces[0].id;
  const projectId = positiveIdOf(await api.createWorkspaceProject(workspaceId, { name: "Shop", color: "#f60" }))!;
  folderId = positiveIdOf(await api.createFolder(projectId, { name: "Orders" }))!;
});
afterAll(() => {
  standin.child.kill();
});

const response = (body: string, status = 200): DisplayResponse => ({
  status,
  statusText: status === 200 ? "OK" : "Not Found",
  ok: status === 200,
  timeMs: 12,
  sizeBytes: body.length,
  headers: { "content-type": "application/json" },
  body,
  contentType: "application/json",
});

async function harness(options: { createAnswer?: (real: () => Promise<unknown>) => Promise<unknown> } = {}) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  await queryClient.fetchQuery({ queryKey: workspaceQueryKey(workspaceId), queryFn: () => api.fetchWorkspaceDetail(workspaceId) });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>;
  const { result } = renderHook(
    () => ({ create: useCreateRequest(workspaceId), update: useUpdateRequest(workspaceId), updateExample: useUpdateExample(workspaceId) }),
    { wrapper },
  );
  const toasts: string[] = [];
  const entries = new Map<string, ResponseDisplayEntry>();
  const deps: SaveFlowDeps = {
    tabsState: () => TabsStore.getState(),
    activeExample: () => null,
    shownResponse: () => null,
    getEntry: (key) => entries.get(key),
    workspaceId: () => workspaceId,
    queryClient,
    updateRequestM: (a) => result.current.update.mutateAsync(a),
    createRequestM: (a) =>
      options.createAnswer ? options.createAnswer(() => result.current.create.mutateAsync(a)) : result.current.create.mutateAsync(a),
    updateExampleM: (a) => result.current.updateExample.mutateAsync(a),
    setTabSaved: (...a) => TabsStore.getState().setTabSaved(...a),
    setSelection: vi.fn(),
    setNamePromptTarget: vi.fn(),
    confirmCutResponse: vi.fn(async () => true),
    success: (t) => toasts.push("ok: " + t),
    error: (t) => toasts.push("error: " + t),
  };
  return { deps, flows: createSaveFlows(deps), toasts, entries, queryClient };
}

function openTab(tab: Partial<RequestTab>): RequestTab {
  TabsStore.getState().addTab({ id: `t-${Math.random()}`, title: "x", ...tab });
  const { tabs, activeTabId } = TabsStore.getState();
  return tabs.find((t) => t.id === activeTabId)!;
}

const folderRequests = async () => findFolder(await api.fetchWorkspaceDetail(workspaceId), folderId)!.requests;

beforeEach(() => {
  TabsStore.getState().reset();
  token = "tok-owner";
});

describe("save against the stand-in", () => {
  it("a draft with a blank name becomes an Untitled request in its folder and keeps its tab", async () => {
    const { flows, toasts, deps } = await harness();
    const request = { ...newEditorRequest("  "), url: "https://api.test/new" };
    const tab = openTab({ id: "pending-1", request, folderId });
    expect(await flows.handleSave()).toBe(true);
    const saved = TabsStore.getState().tabs[0];
    const stored = (await folderRequests()).find((r) => Number(r.id) === saved.requestId)!;
    expect(stored).toMatchObject({ name: "Untitled request", url: "https://api.test/new" });
    expect(saved).toMatchObject({ id: tab.id, title: "Untitled request", isDirty: false });
    expect(saved.request!.name).toBe("  ");
    expect(toasts).toEqual(["ok: Request created"]);
    expect(deps.setSelection).toHaveBeenCalledWith({ kind: "request", requestId: saved.requestId, folderId });
  });

  it("a stored request's tab saves its changes", async () => {
    const { flows, toasts } = await harness();
    const id = positiveIdOf(await api.createRequest(folderId, { name: "List", method: "GET", url: "https://api.test/a" }))!;
    openTab({ request: { ...newEditorRequest("List"), url: "https://api.test/b", method: "PUT" }, requestId: id, folderId, isDirty: true });
    expect(await flows.handleSave()).toBe(true);
    expect((await folderRequests()).find((r) => Number(r.id) === id)).toMatchObject({ url: "https://api.test/b", method: "PUT" });
    expect(toasts).toEqual(["ok: Request saved"]);
    expect(TabsStore.getState().tabs[0].isDirty).toBe(false);
  });

  it("an example tab saves its edited response; an emptied body keeps the stored one", async () => {
    const { flows, entries } = await harness();
    const requestId = positiveIdOf(await api.createRequest(folderId, { name: "Get", method: "GET", url: "https://api.test/e" }))!;
    const stored = { response: '{"id":1}', response_info: JSON.stringify({ status: 200, message: "OK" }) };
    const exampleId = positiveIdOf(await api.createExample(requestId, { name: "Ok", method: "GET", url: "", ...stored }))!;
    const tab = openTab({ request: newEditorRequest("Ok"), requestId, exampleId, folderId, sourceExamples: [{ id: exampleId, ...stored } as never] });

    entries.set(`example:${exampleId}`, { response: response('{"missing":true}', 404), errorMessage: null, failedRequest: null, cancelled: false });
    expect(await flows.handleSave(tab)).toBe(true);
    let saved = (await api.fetchExample(requestId, exampleId)) as Record<string, unknown>;
    expect(saved).toMatchObject({ response: '{"missing":true}' });
    expect(JSON.parse(String(saved.response_info))).toMatchObject({ status: 404, message: "Not Found" });
    expect(TabsStore.getState().tabs[0].baselineExampleResponse).toContain("404");

    entries.set(`example:${exampleId}`, { response: response(""), errorMessage: null, failedRequest: null, cancelled: false });
    const record = { id: exampleId, ...saved };
    TabsStore.getState().setTabSourceExamples(tab.id, [record as never]);
    expect(await flows.handleSave(tab)).toBe(true);
    saved = (await api.fetchExample(requestId, exampleId)) as Record<string, unknown>;
    expect(saved.response).toBe('{"missing":true}');
  });

  it("a failed call leaves the tab dirty and shows the service's error", async () => {
    const { flows, toasts } = await harness();
    openTab({ request: newEditorRequest("Gone"), requestId: 999_999, folderId, isDirty: true });
    expect(await flows.handleSave()).toBe(false);
    expect(TabsStore.getState().tabs[0].isDirty).toBe(true);
    expect(toasts).toHaveLength(1);
    expect(toasts[0]).toMatch(/^error: /);
  });
});

describe("binding a draft when the creation answer has no id", () => {
  const withoutId = (between?: () => Promise<unknown>) => async (real: () => Promise<unknown>) => {
    await real();
    await between?.();
    return { status: true, message: "Created" };
  };

  it("binds the one request of that name that was not in the folder before", async () => {
    token = "tok-guest";
    const earlier = positiveIdOf(await api.createRequest(folderId, { name: "Twin", method: "GET", url: "" }))!;
    token = "tok-owner";
    const { flows, toasts } = await harness({ createAnswer: withoutId() });
    openTab({ request: newEditorRequest("Twin"), folderId });
    expect(await flows.handleSave()).toBe(true);
    const bound = TabsStore.getState().tabs[0].requestId!;
    const twins = (await folderRequests()).filter((r) => r.name === "Twin").map((r) => Number(r.id));
    expect(twins).toHaveLength(2);
    expect(bound).not.toBe(earlier);
    expect(twins).toContain(bound);
    expect(toasts).toEqual(["ok: Request created"]);
  });

  it("never takes a same-named request another member created meanwhile", async () => {
    const theirs: number[] = [];
    const { flows, toasts } = await harness({
      createAnswer: withoutId(async () => {
        token = "tok-guest";
        theirs.push(positiveIdOf(await api.createRequest(folderId, { name: "Race", method: "GET", url: "https://theirs.test" }))!);
        token = "tok-owner";
      }),
    });
    openTab({ request: newEditorRequest("Race"), folderId });
    expect(await flows.handleSave()).toBe(false);
    const tab = TabsStore.getState().tabs[0];
    expect(tab.requestId).toBeUndefined();
    expect(toasts).toEqual(["error: " + saveTexts.createdWithoutId]);
    // The member's request (the one with the larger id) is untouched by a second Save.
    expect((await folderRequests()).find((r) => Number(r.id) === theirs[0])).toMatchObject({ url: "https://theirs.test" });
  });
});
