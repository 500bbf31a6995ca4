import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import toast from "react-hot-toast";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { normaliseWorkspace } from "../../service/normalisers";
import { workspaceQueryKey } from "../../service/query_keys";
import type { Workspace } from "../../service/records";
import { restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import { findFolder } from "../tree_helpers";
import { shouldSkipReorderBroadcast } from "./request_reorder";
import { useRequestReorder } from "./useRequestReorder";

let client: QueryClient;
const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
const tree = (id: number) =>
  normaliseWorkspace({ id, projects: [{ id: 1, folders: [{ id: 10, requests: [{ id: 1, order: 0 }, { id: 2, order: 1 }, { id: 3, order: 2 }] }] }] });
const cachedOrder = (workspaceId = 5) =>
  findFolder(client.getQueryData<Workspace>(workspaceQueryKey(workspaceId)), 10)!.requests.map((r) => Number(r.id));

let calls: SeenCall[] = [];
let status = 200;
beforeEach(() => {
  vi.useFakeTimers();
  status = 200;
  client = new QueryClient();
  client.setQueryData(workspaceQueryKey(5), tree(5));
  client.setQueryData(workspaceQueryKey(6), tree(6));
  calls = serve(() => ({ status, data: status === 200 ? { status: true, data: null } : { status: false, message: "Not allowed here" } }));
});
afterEach(() => {
  restoreService();
  vi.useRealTimers();
});

describe("useRequestReorder", () => {
  it("changes the cached tree before the call and reports the folder as saving", async () => {
    const { result } = renderHook(() => useRequestReorder(5), { wrapper });
    act(() => result.current.reorderRequests(10, [3, 1, 2]));
    expect(cachedOrder()).toEqual([3, 1, 2]);
    expect(calls).toEqual([]);
    expect(result.current.isSavingFolder(10)).toBe(true);
    expect(shouldSkipReorderBroadcast(10)).toBe(true);
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(calls.map((c) => [c.method, c.url, c.body])).toEqual([["PATCH", "/folder/10/requests/reorder", { order: [3, 1, 2] }]]);
    expect(result.current.isSavingFolder(10)).toBe(false);
  });

  it("rolls back and shows the service's text when the call is refused", async () => {
    status = 403;
    const shown = vi.spyOn(toast, "error");
    const { result } = renderHook(() => useRequestReorder(5), { wrapper });
    act(() => result.current.reorderRequests(10, [2, 3, 1]));
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(cachedOrder()).toEqual([1, 2, 3]);
    expect(shown).toHaveBeenCalledWith("Not allowed here");
  });

  it.each([
    ["the workspace changes", (r: { rerender: (p: { id: number }) => void; unmount: () => void }) => r.rerender({ id: 6 })],
    ["the screen unmounts", (r: { rerender: (p: { id: number }) => void; unmount: () => void }) => r.unmount()],
  ])("sends a waiting reorder at once when %s", async (_name, leave) => {
    const hook = renderHook(({ id }) => useRequestReorder(id), { wrapper, initialProps: { id: 5 } });
    act(() => hook.result.current.reorderRequests(10, [2, 1, 3]));
    await act(() => vi.advanceTimersByTimeAsync(100));
    act(() => leave(hook));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(calls.map((c) => c.body)).toEqual([{ order: [2, 1, 3] }]);
    expect(cachedOrder(5)).toEqual([2, 1, 3]);
    expect(cachedOrder(6)).toEqual([1, 2, 3]);
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(calls).toHaveLength(1);
  });
});
