import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { navigation, releaseSessionLatch, saveSessionToken } from "../session";
import { normaliseWorkspace } from "../normalisers";
import { workspaceQueryKey } from "../query_keys";
import type { Workspace } from "../records";
import { configureRealtimeForTests, teardownRealtime } from "./connection_manager";
import { ConnectionStatusStore, initialConnectionStatus } from "./connection_status_store";
import { liveEventNames } from "./live_sync_applier";
import { fakeFactory } from "./testing/fake_realtime";
import { useWorkspaceLiveSync } from "./useWorkspaceLiveSync";

let client: QueryClient;
let fake: ReturnType<typeof fakeFactory>;
const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
const tree = () =>
  normaliseWorkspace({ id: 1, name: "Team", projects: [{ id: 1, name: "Shop", folders: [{ id: 10, name: "Orders", requests: [] }] }] });
const names = () => (client.getQueryData<Workspace>(workspaceQueryKey(1))?.projects[0].folders[0].requests ?? []).map((r) => r.name);
const channel = (index = 0) => fake.clients[index].channels.get("private-workspace.1")!;

beforeEach(async () => {
  sessionStorage.clear();
  reloadCredentialCopy();
  releaseSessionLatch();
  vi.spyOn(navigation, "replace").mockImplementation(() => {});
  ConnectionStatusStore.setState(initialConnectionStatus);
  fake = fakeFactory();
  configureRealtimeForTests({ factory: fake.factory, settings: { apiBase: "http://svc.test/api/users", appKey: "k".repeat(20), host: "svc.test" } });
  await saveSessionToken("tok");
  client = new QueryClient();
});
afterEach(() => {
  teardownRealtime();
  configureRealtimeForTests(null);
  vi.restoreAllMocks();
});

describe("useWorkspaceLiveSync", () => {
  it("listens for every event name on the workspace's private channel and leaves it on a switch", () => {
    const { rerender } = renderHook(({ id }) => useWorkspaceLiveSync(id, { enabled: false }), { wrapper, initialProps: { id: 1 } });
    expect([...channel().listeners.keys()]).toEqual([...liveEventNames]);
    rerender({ id: 2 });
    expect(fake.clients[0].left).toEqual(["private-workspace.1"]);
    expect(fake.clients[0].channels.has("private-workspace.2")).toBe(true);
  });

  it("holds events until the tree is loaded and then applies them in arrival order; project.imported is never held", () => {
    const invalidate = vi.spyOn(client, "invalidateQueries");
    const { rerender } = renderHook(({ enabled }) => useWorkspaceLiveSync(1, { enabled }), { wrapper, initialProps: { enabled: false } });
    act(() => {
      channel().deliver("request.created", { request: { id: 5, name: "First", folder_id: 10, order: 0 } });
      channel().deliver("request.created", JSON.stringify({ request: { id: 6, name: "Second", folder_id: 10, order: 1 } }));
      channel().deliver("request.updated", { request: { id: 5, name: "First, renamed" } });
      channel().deliver("project.imported", {});
    });
    expect(invalidate).toHaveBeenCalledTimes(1);
    client.setQueryData(workspaceQueryKey(1), tree());
    expect(names()).toEqual([]);
    rerender({ enabled: true });
    expect(names()).toEqual(["First, renamed", "Second"]);
    act(() => channel().deliver("request.deleted", { request: { id: 6, folder_id: 10 } }));
    expect(names()).toEqual(["First, renamed"]);
  });

  it("joins again on a bump of the reconnect session and drops the events held until then", () => {
    const { rerender } = renderHook(({ enabled }) => useWorkspaceLiveSync(1, { enabled }), { wrapper, initialProps: { enabled: false } });
    act(() => channel().deliver("request.created", { request: { id: 5, name: "Held", folder_id: 10 } }));
    act(() => ConnectionStatusStore.getState().bumpReconnectSession());
    expect(fake.clients[0].left).toEqual(["private-workspace.1"]);
    // The channel was still pending, so the client hands back the same object: the
    // listeners of the first join must be gone from it.
    expect(liveEventNames.map((name) => channel().count(name))).toEqual(liveEventNames.map(() => 1));
    client.setQueryData(workspaceQueryKey(1), tree());
    rerender({ enabled: true });
    expect(names()).toEqual([]);
  });

  it("joins nothing without a session token", () => {
    teardownRealtime();
    sessionStorage.clear();
    reloadCredentialCopy();
    renderHook(() => useWorkspaceLiveSync(1, { enabled: true }), { wrapper });
    expect(fake.clients).toHaveLength(0);
  });
});
