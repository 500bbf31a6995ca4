import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { navigation, releaseSessionLatch, saveSessionToken } from "../session";
import { workspaceQueryKey } from "../query_keys";
import { configureRealtimeForTests, teardownRealtime } from "./connection_manager";
import { ConnectionStatusStore, initialConnectionStatus } from "./connection_status_store";
import { fakeFactory, FakeSocket } from "./testing/fake_realtime";
import { useRealtimeSupervisor } from "./useRealtimeSupervisor";

let client: QueryClient;
let fake: ReturnType<typeof fakeFactory>;
const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
const latest = () => fake.clients[fake.clients.length - 1];
const status = () => ConnectionStatusStore.getState().status;
let hidden = false;

function setHidden(next: boolean) {
  hidden = next;
  act(() => {
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

async function wait(ms: number) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
}

function mount() {
  return renderHook(() => useRealtimeSupervisor(1), { wrapper });
}

beforeEach(async () => {
  vi.useFakeTimers({ now: 1_000_000 });
  hidden = false;
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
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
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("the back-off", () => {
  it("retries a connection that keeps failing after 2, 5, 10, 30 and 30 s, and starts at 2 s again once it was connected", async () => {
    mount();
    expect(fake.clients).toHaveLength(1);
    const gaps: number[] = [];
    for (let i = 0; i < 5; i++) {
      act(() => latest().connection.goTo("unavailable"));
      const before = fake.clients.length;
      let waited = 0;
      while (fake.clients.length === before && waited < 60_000) {
        await wait(500);
        waited += 500;
      }
      gaps.push(waited);
    }
    expect(gaps).toEqual([2_000, 5_000, 10_000, 30_000, 30_000]);
    act(() => latest().connection.goTo("connected"));
    act(() => latest().connection.goTo("disconnected"));
    const before = fake.clients.length;
    await wait(1_999);
    expect(fake.clients).toHaveLength(before);
    await wait(1);
    expect(fake.clients).toHaveLength(before + 1);
  });
});

describe("wake-ups", () => {
  it("does nothing on focus while connected over an open socket, and reconnects at once on focus while unavailable", async () => {
    mount();
    act(() => latest().connection.goTo("connected", new FakeSocket()));
    act(() => void window.dispatchEvent(new Event("focus")));
    expect(fake.clients).toHaveLength(1);
    act(() => latest().connection.goTo("unavailable"));
    act(() => void window.dispatchEvent(new Event("online")));
    expect(fake.clients).toHaveLength(2);
  });

  it("reconnects after 3 s hidden but not after 2.9 s, then fetches the tree and joins again once connected", async () => {
    mount();
    act(() => latest().connection.goTo("connected", new FakeSocket()));
    const invalidate = vi.spyOn(client, "invalidateQueries");
    setHidden(true);
    await wait(2_900);
    setHidden(false);
    expect(fake.clients).toHaveLength(1);
    setHidden(true);
    await wait(3_000);
    setHidden(false);
    expect(fake.clients).toHaveLength(2);
    const session = ConnectionStatusStore.getState().reconnectSession;
    expect(invalidate).not.toHaveBeenCalled();
    act(() => latest().connection.goTo("connected", new FakeSocket()));
    expect(invalidate).toHaveBeenCalledWith({ queryKey: workspaceQueryKey(1), exact: true });
    expect(ConnectionStatusStore.getState().reconnectSession).toBe(session + 1);
  });

  it("while connecting, skips a forced wake-up within 5 s of the last forced reconnect and takes one after", async () => {
    mount();
    act(() => latest().connection.goTo("connected", new FakeSocket()));
    const forcedWake = async () => {
      setHidden(true);
      await wait(3_000);
      setHidden(false);
    };
    await forcedWake();
    expect(fake.clients).toHaveLength(2);
    expect(status()).toBe("connecting");
    await forcedWake();
    expect(fake.clients).toHaveLength(2);
    await forcedWake();
    expect(fake.clients).toHaveLength(3);
  });

  it("has no session: the status is unconfigured and no wake-up reconnects", async () => {
    teardownRealtime();
    sessionStorage.clear();
    reloadCredentialCopy();
    mount();
    expect(status()).toBe("unconfigured");
    act(() => void window.dispatchEvent(new Event("focus")));
    await wait(60_000);
    expect(fake.clients).toHaveLength(0);
  });
});

describe("the watchdog", () => {
  it("reconnects when the socket under a connected client is no longer open, and reloads the tree once live again", async () => {
    mount();
    const socket = new FakeSocket();
    act(() => latest().connection.goTo("connected", socket));
    const invalidate = vi.spyOn(client, "invalidateQueries");
    socket.readyState = 3;
    await wait(10_000);
    expect(fake.clients).toHaveLength(2);
    act(() => latest().connection.goTo("connected", new FakeSocket()));
    expect(invalidate).toHaveBeenCalledTimes(1);
  });
});
