import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { endSession, releaseSessionLatch, saveSessionToken, navigation } from "../session";
import { SessionExpiredStore } from "../session_expired_store";
import {
  configureRealtimeForTests,
  connectRealtime,
  reconnectRealtime,
  teardownRealtime,
  toConnectionStatus,
} from "./connection_manager";
import { ConnectionStatusStore, initialConnectionStatus } from "./connection_status_store";
import { fakeFactory, FakeSocket, type FakeClient } from "./testing/fake_realtime";

const store = () => ConnectionStatusStore.getState();
let fake: ReturnType<typeof fakeFactory>;

beforeEach(async () => {
  vi.useFakeTimers({ now: 100_000 });
  sessionStorage.clear();
  reloadCredentialCopy();
  releaseSessionLatch();
  vi.spyOn(navigation, "replace").mockImplementation(() => {});
  ConnectionStatusStore.setState(initialConnectionStatus);
  fake = fakeFactory();
  configureRealtimeForTests({
    factory: fake.factory,
    settings: { apiBase: "http://svc.test/api/users", appKey: "abcdefghij0123456789", host: "svc.test" },
  });
  await saveSessionToken("tok-1");
});
afterEach(() => {
  teardownRealtime();
  configureRealtimeForTests(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("toConnectionStatus", () => {
  it.each([
    ["connected", "connected"],
    ["connecting", "connecting"],
    ["initialized", "connecting"],
    ["failed", "failed"],
    ["unavailable", "unavailable"],
    ["disconnected", "disconnected"],
    ["something new", "disconnected"],
  ])("%s → %s", (state, status) => expect(toConnectionStatus(state)).toBe(status));
});

describe("connectRealtime", () => {
  it("creates one client with the live-sync settings and hands the same one to every caller", () => {
    const first = connectRealtime();
    expect(connectRealtime()).toBe(first);
    expect(fake.clients).toHaveLength(1);
    const client = fake.clients[0];
    expect(client.key).toBe("abcdefghij0123456789");
    expect(client.options).toMatchObject({ wsHost: "svc.test", forceTLS: false, enabledTransports: ["ws", "wss"] });
    expect(store().status).toBe("connecting");
    expect(client.connection.bound()).toBe(3);
  });

  it("replaces the client when the stored token changed", async () => {
    connectRealtime();
    await saveSessionToken("tok-2");
    const second = connectRealtime();
    expect(fake.clients).toHaveLength(2);
    expect(fake.clients[0].disconnected).toBe(true);
    expect(fake.clients[0].connection.bound()).toBe(0);
    expect(second).toBe(fake.clients[1]);
  });

  it.each([
    ["no token", { apiBase: "http://svc.test" }, false, false],
    ["the session-ended dialog open", {}, true, true],
    ["a blank application key", { appKey: "  " }, true, false],
    ["a blank host", { host: "" }, true, false],
    ["a blank service base", { apiBase: " " }, true, false],
  ])("is unconfigured with %s", async (_name, settings, keepToken, dialogOpen) => {
    if (!keepToken) endSession({ reason: "manual", skipRedirect: true });
    configureRealtimeForTests({ settings });
    if (dialogOpen) SessionExpiredStore.getState().open();
    expect(connectRealtime()).toBeNull();
    expect(store().status).toBe("unconfigured");
    expect(fake.clients).toHaveLength(0);
    SessionExpiredStore.getState().close();
  });
});

describe("the connection's events", () => {
  function connected(): { client: FakeClient; socket: FakeSocket } {
    connectRealtime();
    const client = fake.clients[0];
    const socket = new FakeSocket();
    client.connection.goTo("connected", socket);
    return { client, socket };
  }

  it("follows the protocol state and records the reasons of breaks", () => {
    const { client } = connected();
    expect(store()).toMatchObject({ status: "connected", heartbeatHealthy: true });
    client.connection.emit("error", { type: "WebSocketError", error: { type: "PusherError", data: { code: 4100 } } });
    expect(store()).toMatchObject({ status: "connected", heartbeatHealthy: false, lastDisconnectReason: "WebSocket connection error" });
    client.connection.emit("error", { error: { message: "socket hang up" } });
    expect(store().lastDisconnectReason).toBe("socket hang up");
    client.connection.goTo("disconnected");
    expect(store()).toMatchObject({ status: "disconnected", lastDisconnectReason: "WebSocket disconnected" });
  });

  it("leaves an error while connecting at connecting, and marks a failed one failed", () => {
    connectRealtime();
    const client = fake.clients[0];
    client.connection.goTo("connecting");
    client.connection.emit("error", { message: "refused" });
    expect(store()).toMatchObject({ status: "connecting", heartbeatHealthy: false, lastDisconnectReason: "refused" });
    client.connection.state = "failed";
    client.connection.emit("error", {});
    expect(store().status).toBe("failed");
  });
});

describe("reconnectRealtime", () => {
  it("collapses two calls 100 ms apart into one teardown, one bump and one new client", () => {
    connectRealtime();
    const first = reconnectRealtime();
    vi.advanceTimersByTime(100);
    const second = reconnectRealtime();
    expect(second).toBe(first);
    expect(fake.clients).toHaveLength(2);
    expect(fake.clients[0].disconnected).toBe(true);
    expect(store().reconnectSession).toBe(1);
    vi.advanceTimersByTime(400);
    reconnectRealtime();
    expect(fake.clients).toHaveLength(3);
    expect(store().reconnectSession).toBe(2);
  });

  it("without a token ends the session once and leaves the status unconfigured; with the dialog open it only sets unconfigured", () => {
    endSession({ reason: "manual", skipRedirect: true });
    releaseSessionLatch();
    const open = vi.spyOn(SessionExpiredStore.getState(), "open");
    expect(reconnectRealtime()).toBeNull();
    expect(SessionExpiredStore.getState().isOpen).toBe(true);
    expect(store().status).toBe("unconfigured");
    open.mockClear();
    expect(reconnectRealtime()).toBeNull();
    expect(open).not.toHaveBeenCalled();
    expect(store().status).toBe("unconfigured");
    SessionExpiredStore.getState().close();
  });

  it("clearing the session tears the client down and leaves the status unconfigured", () => {
    connectRealtime();
    fake.clients[0].connection.goTo("connected");
    endSession({ reason: "manual", skipRedirect: true });
    expect(fake.clients[0].disconnected).toBe(true);
    expect(store().status).toBe("unconfigured");
    expect(store().reconnectSession).toBe(0);
  });
});
