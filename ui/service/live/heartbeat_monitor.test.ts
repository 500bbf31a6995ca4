import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ConnectionStatusStore, initialConnectionStatus } from "./connection_status_store";
import {
  attachHeartbeat,
  detachHeartbeat,
  frameEventName,
  heartbeatStaleReason,
  startHeartbeatWatchdog,
  stopHeartbeatWatchdog,
} from "./heartbeat_monitor";
import { FakeConnection, FakeSocket } from "./testing/fake_realtime";

const store = () => ConnectionStatusStore.getState();

function connectedOn(socket: FakeSocket): FakeConnection {
  const connection = new FakeConnection();
  connection.state = "connected";
  connection.connection = { transport: { socket } };
  return connection;
}

function setHidden(hidden: boolean) {
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
}

beforeEach(() => {
  vi.useFakeTimers({ now: 10_000 });
  ConnectionStatusStore.setState(initialConnectionStatus);
  setHidden(false);
});
afterEach(() => {
  stopHeartbeatWatchdog();
  detachHeartbeat();
  vi.useRealTimers();
});

describe("frameEventName and heartbeatStaleReason", () => {
  it.each<[unknown, string]>([
    ['{"event":"pusher:ping","data":{}}', "pusher:ping"],
    ['{"event":5}', ""],
    ["[1,2]", ""],
    ["not json", ""],
    [new ArrayBuffer(2), ""],
  ])("frame %s is named %j", (frame, name) => expect(frameEventName(frame)).toBe(name));

  it.each<[string, number | null, string | null]>([
    ["connected", 1, null],
    ["connected", 2, "WebSocket is not open"],
    ["connected", 3, "WebSocket is not open"],
    ["connected", null, null],
    ["connecting", 3, null],
  ])("%s with ready state %s", (status, readyState, reason) =>
    expect(heartbeatStaleReason(status as "connected", readyState)).toBe(reason),
  );
});

describe("watching the socket", () => {
  it("records inbound pings and pongs, outgoing pongs before sending, and any frame as a sign of life", () => {
    const socket = new FakeSocket();
    attachHeartbeat(connectedOn(socket));
    store().markDisconnected("WebSocket connection error");
    expect(store().heartbeatHealthy).toBe(false);
    socket.receive('{"event":"pusher_internal:subscription_succeeded"}');
    expect(store().heartbeatHealthy).toBe(true);
    vi.setSystemTime(11_000);
    socket.receive('{"event":"pusher:ping","data":{}}');
    expect(store().lastPingAt).toBe(11_000);
    vi.setSystemTime(12_000);
    socket.send('{"event":"pusher:pong","data":{}}');
    expect(store().lastPongAt).toBe(12_000);
    expect(socket.sent).toEqual(['{"event":"pusher:pong","data":{}}']);
    vi.setSystemTime(13_000);
    socket.receive('{"event":"pusher:pong"}');
    expect(store().lastPongAt).toBe(13_000);
  });

  it("stops watching once detached", () => {
    const socket = new FakeSocket();
    const send = socket.send;
    attachHeartbeat(connectedOn(socket));
    detachHeartbeat();
    expect(socket.send).toBe(send);
    socket.receive('{"event":"pusher:ping"}');
    expect(store().lastPingAt).toBeNull();
  });
});

describe("the watchdog", () => {
  it("checks at once and every 10 s; a socket no longer open breaks the status and calls onStale once per check", () => {
    const socket = new FakeSocket();
    store().setStatus("connected");
    attachHeartbeat(connectedOn(socket));
    const onStale = vi.fn();
    startHeartbeatWatchdog({ onStale });
    expect(onStale).not.toHaveBeenCalled();
    socket.readyState = 3;
    vi.advanceTimersByTime(9_999);
    expect(onStale).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(onStale).toHaveBeenCalledExactlyOnceWith("WebSocket is not open");
    expect(store()).toMatchObject({ status: "disconnected", lastDisconnectReason: "WebSocket is not open", heartbeatHealthy: false });
    // No longer "connected": further checks leave it to the supervisor.
    vi.advanceTimersByTime(20_000);
    expect(onStale).toHaveBeenCalledTimes(1);
  });

  it("runs no check while the page is hidden, and none after it is stopped", () => {
    const socket = new FakeSocket();
    socket.readyState = 3;
    store().setStatus("connected");
    attachHeartbeat(connectedOn(socket));
    setHidden(true);
    const onStale = vi.fn();
    startHeartbeatWatchdog({ onStale });
    vi.advanceTimersByTime(30_000);
    expect(onStale).not.toHaveBeenCalled();
    setHidden(false);
    stopHeartbeatWatchdog();
    vi.advanceTimersByTime(30_000);
    expect(onStale).not.toHaveBeenCalled();
    expect(store().status).toBe("connected");
  });
});
