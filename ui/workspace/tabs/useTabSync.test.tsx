import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { toEditorRequest } from "../../request/stored_request";
import { normaliseWorkspace } from "../../service/normalisers";
import { workspaceQueryKey } from "../../service/query_keys";
import type { Workspace } from "../../service/records";
import { type Answer, restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import { findRequest } from "../tree_helpers";
import { emitExampleEvent, emitRequestEvent } from "../tree/request_reorder";
import { cancelTabSyncRuns, scheduleTabSyncRun } from "./tab_sync_runs";
import { TabsStore } from "./tabs_store";
import { rawTabsTree, tabsTree } from "./tabs_fixture";
import { useTabSync } from "./useTabSync";

let client: QueryClient;
const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
const store = () => TabsStore.getState();
let calls: SeenCall[];
let served: unknown;
const rawWithUrl = (url: string) => {
  const raw = rawTabsTree();
  raw.projects[0].folders[0].requests[0].url = url;
  return raw;
};

function openList() {
  const found = findRequest(tabsTree(), 100)!;
  store().addTab({ id: "a", title: "List", request: toEditorRequest(found.request), requestId: 100, folderId: 10, projectId: 1, sourceExamples: found.request.examples });
}

beforeEach(() => {
  vi.useFakeTimers();
  store().reset();
  client = new QueryClient();
  served = rawTabsTree();
  calls = serve((call) => {
    if (call.url.startsWith("/request/")) return { status: 200, data: { id: 900, name: "Ok", status: 200, response: '{"fresh":1}' } };
    return { status: 200, data: { status: true, data: served } };
  });
});
afterEach(() => {
  cancelTabSyncRuns();
  restoreService();
  vi.useRealTimers();
});

describe("latest-wins runs", () => {
  it("runs once per key after 200 ms, and an overtaken run learns it is no longer the latest", async () => {
    const seen: string[] = [];
    let firstIsLatest: () => boolean = () => true;
    scheduleTabSyncRun("k", () => seen.push("k1"));
    await vi.advanceTimersByTimeAsync(150);
    scheduleTabSyncRun("k", (isLatest) => {
      firstIsLatest = isLatest;
      seen.push("k2");
    });
    scheduleTabSyncRun("other", () => seen.push("other"));
    await vi.advanceTimersByTimeAsync(200);
    expect(seen).toEqual(["k2", "other"]);
    expect(firstIsLatest()).toBe(true);
    scheduleTabSyncRun("k", () => seen.push("k3"));
    expect(firstIsLatest()).toBe(false);
    scheduleTabSyncRun("boom", () => Promise.reject(new Error("ignored")));
    await vi.advanceTimersByTimeAsync(200);
    expect(seen).toEqual(["k2", "other", "k3"]);
  });
});

describe("useTabSync", () => {
  it("reconciles on every tree change of the active workspace, never on another workspace's tree", () => {
    openList();
    const { rerender } = renderHook(({ tree }: { tree: Workspace }) => useTabSync(1, tree, 1), {
      wrapper,
      initialProps: { tree: tabsTree() },
    });
    rerender({ tree: normaliseWorkspace({ ...rawWithUrl("http://foreign"), id: 2 }) });
    expect(store().tabs[0].request!.url).toBe("http://127.0.0.1/orders");
    rerender({ tree: normaliseWorkspace(rawWithUrl("http://mine")) });
    expect(store().tabs[0].request!.url).toBe("http://mine");
  });

  it("refetches once for two updates of one request within 200 ms and applies the fresh tree", async () => {
    openList();
    const cleared: string[] = [];
    client.setQueryData(workspaceQueryKey(1), tabsTree());
    renderHook(() => useTabSync(1, undefined, undefined, { clearInputHistory: (p) => cleared.push(p) }), { wrapper });
    served = rawWithUrl("http://fresh");
    act(() => {
      emitRequestEvent({ workspaceId: 1, requestId: 100, event: "request.updated" });
      emitRequestEvent({ workspaceId: "1", requestId: 100, event: "request.updated" });
      emitRequestEvent({ workspaceId: 2, requestId: 100, event: "request.updated" });
    });
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(calls.map((c) => c.url)).toEqual(["/workspaces/1"]);
    expect(store().tabs[0].request!.url).toBe("http://fresh");
    expect(cleared).toEqual(["tab:a:"]);
  });

  it("drops a refetch that a newer event for the same request overtook", async () => {
    openList();
    client.setQueryData(workspaceQueryKey(1), tabsTree());
    let answer: (value: Answer) => void = () => {};
    restoreService();
    calls = serve(() => new Promise((resolve) => (answer = resolve)));
    renderHook(() => useTabSync(1, undefined, undefined), { wrapper });
    act(() => emitRequestEvent({ workspaceId: 1, requestId: 100, event: "request.updated" }));
    await act(() => vi.advanceTimersByTimeAsync(200));
    const late = answer;
    act(() => emitRequestEvent({ workspaceId: 1, requestId: 100, event: "request.updated" }));
    await act(async () => late({ status: 200, data: { status: true, data: rawWithUrl("http://stale") } }));
    expect(store().tabs[0].request!.url).toBe("http://127.0.0.1/orders");
  });

  it("fetches the example, writes it into the cached tree and updates the example tab's response baseline", async () => {
    const found = findRequest(tabsTree(), 100)!;
    store().addTab({ id: "e", title: "Ok", request: toEditorRequest(found.request), requestId: 100, exampleId: 900, folderId: 10, projectId: 1, sourceExamples: found.request.examples });
    client.setQueryData(workspaceQueryKey(1), tabsTree());
    // The tree lists the example without its response; the fetched detail carries it.
    const raw = rawTabsTree();
    raw.projects[0].folders[0].requests[0].examples![0] = { id: 900, name: "Ok" };
    served = raw;
    renderHook(() => useTabSync(1, undefined, undefined), { wrapper });
    act(() => emitExampleEvent({ workspaceId: 1, requestId: 100, exampleId: 900, event: "example.updated" }));
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(calls.map((c) => c.url)).toEqual(["/request/100/examples/900", "/workspaces/1"]);
    expect(store().tabs[0].baselineExampleResponse).toContain("fresh");
  });
});
