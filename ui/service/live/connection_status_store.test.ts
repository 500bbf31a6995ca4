import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  ConnectionStatusStore,
  initialConnectionStatus,
  isRealtimeBroken,
  isRealtimeLive,
  type ConnectionStatus,
} from "./connection_status_store";

const store = () => ConnectionStatusStore.getState();

beforeEach(() => {
  vi.useFakeTimers({ now: 1_000 });
  ConnectionStatusStore.setState(initialConnectionStatus);
});
afterEach(() => vi.useRealTimers());

describe("isRealtimeLive and isRealtimeBroken", () => {
  it.each<[ConnectionStatus, boolean, boolean, boolean]>([
    ["connected", true, true, false],
    ["connected", false, false, false],
    ["connecting", true, false, false],
    ["idle", true, false, false],
    ["unconfigured", true, false, false],
    ["disconnected", true, false, true],
    ["failed", false, false, true],
    ["unavailable", true, false, true],
  ])("%s, healthy %s: live %s, broken %s", (status, healthy, live, broken) => {
    expect(isRealtimeLive(status, healthy)).toBe(live);
    expect(isRealtimeBroken(status)).toBe(broken);
  });
});

describe("ConnectionStatusStore", () => {
  it("keeps the first break's time through later broken states and clears time and reason once connected", () => {
    store().setStatus("disconnected");
    store().markDisconnected("WebSocket disconnected");
    expect(store()).toMatchObject({ status: "disconnected", lastDisconnectedAt: 1_000, heartbeatHealthy: false });
    vi.setSystemTime(5_000);
    store().setStatus("failed");
    expect(store().lastDisconnectedAt).toBe(1_000);
    store().setStatus("connecting");
    expect(store()).toMatchObject({ status: "connecting", heartbeatHealthy: false, lastDisconnectedAt: 1_000 });
    vi.setSystemTime(7_000);
    store().setStatus("connected");
    expect(store()).toMatchObject({
      status: "connected",
      connectedSince: 7_000,
      lastDisconnectedAt: null,
      lastDisconnectReason: null,
      heartbeatHealthy: true,
    });
  });

  it.each([
    ["a reason, trimmed", "  closed by peer ", "closed by peer"],
    ["a blank reason", "   ", null],
    ["no reason", undefined, null],
  ])("markDisconnected with %s leaves the status alone", (_name, reason, stored) => {
    store().setStatus("connected");
    vi.setSystemTime(2_000);
    store().markDisconnected(reason);
    expect(store()).toMatchObject({ status: "connected", lastDisconnectedAt: 2_000, lastDisconnectReason: stored, heartbeatHealthy: false });
  });

  it("records pings and pongs, a pong restoring health, and resets the heartbeat", () => {
    store().setHeartbeatHealthy(false);
    store().recordPing();
    expect(store()).toMatchObject({ lastPingAt: 1_000, heartbeatHealthy: false });
    store().recordPong(1_500);
    expect(store()).toMatchObject({ lastPongAt: 1_500, heartbeatHealthy: true });
    store().markConnected();
    store().setHeartbeatHealthy(false);
    store().resetHeartbeat();
    expect(store()).toMatchObject({ lastPingAt: null, lastPongAt: null, connectedSince: null, heartbeatHealthy: true });
  });

  it("bumps the reconnect session by one each time", () => {
    store().bumpReconnectSession();
    store().bumpReconnectSession();
    expect(store().reconnectSession).toBe(2);
  });
});
