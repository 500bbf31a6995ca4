// Watches the WebSocket under the protocol client: signs of life from its frames, and a
// check every 10 s that it is still open while the status says connected.
import { ConnectionStatusStore, type ConnectionStatus } from "./connection_status_store";

export const HEARTBEAT_CHECK_MS = 10_000;
const WEBSOCKET_OPEN = 1;

/** The part of the protocol client's connection object the watchdog reads. */
export type WatchedConnection = {
  state: string;
  connection?: { transport?: { socket?: unknown } | null } | null;
};

type Watched = {
  socket: WebSocket;
  onMessage: (event: MessageEvent) => void;
  originalSend: WebSocket["send"];
  patchedSend: WebSocket["send"];
};

const monitor: { watched: Watched | null; timer: ReturnType<typeof setInterval> | null; onStale: ((reason: string) => void) | null } = {
  watched: null,
  timer: null,
  onStale: null,
};

const store = () => ConnectionStatusStore.getState();

export function frameEventName(data: unknown): string {
  if (typeof data !== "string") return "";
  try {
    const parsed: unknown = JSON.parse(data);
    if (typeof parsed === "object" && parsed !== null) {
      const event = (parsed as { event?: unknown }).event;
      if (typeof event === "string") return event;
    }
  } catch {
    // not JSON: no name
  }
  return "";
}

export function socketOf(connection: WatchedConnection | null | undefined): WebSocket | null {
  const socket = connection?.connection?.transport?.socket;
  return typeof socket === "object" && socket !== null && "readyState" in socket ? (socket as WebSocket) : null;
}

export function heartbeatStaleReason(status: ConnectionStatus, readyState: number | null | undefined): string | null {
  if (status === "connected" && typeof readyState === "number" && readyState !== WEBSOCKET_OPEN) return "WebSocket is not open";
  return null;
}

export function detachHeartbeat(): void {
  const watched = monitor.watched;
  if (!watched) return;
  watched.socket.removeEventListener("message", watched.onMessage);
  if (watched.socket.send === watched.patchedSend) watched.socket.send = watched.originalSend;
  monitor.watched = null;
}

export function attachHeartbeat(connection: WatchedConnection): void {
  detachHeartbeat();
  const socket = socketOf(connection);
  if (socket) {
    const onMessage = (event: MessageEvent) => {
      store().setHeartbeatHealthy(true);
      const name = frameEventName(event.data);
      if (name === "pusher:ping") store().recordPing();
      else if (name === "pusher:pong") store().recordPong();
    };
    const originalSend = socket.send;
    const patchedSend: WebSocket["send"] = function (this: WebSocket, data) {
      if (frameEventName(data) === "pusher:pong") store().recordPong();
      return originalSend.call(this, data);
    };
    socket.addEventListener("message", onMessage);
    socket.send = patchedSend;
    monitor.watched = { socket, onMessage, originalSend, patchedSend };
  }
  if (connection.state === "connected") {
    store().setHeartbeatHealthy(true);
    store().markConnected();
  }
}

function pageHidden(): boolean {
  return typeof document !== "undefined" && document.visibilityState === "hidden";
}

export function checkHeartbeat(): void {
  const onStale = monitor.onStale;
  if (!onStale || pageHidden() || store().status !== "connected") return;
  const reason = heartbeatStaleReason("connected", monitor.watched?.socket.readyState ?? null);
  if (reason === null) {
    store().setHeartbeatHealthy(true);
    return;
  }
  store().setHeartbeatHealthy(false);
  store().markDisconnected(reason);
  store().setStatus("disconnected");
  onStale(reason);
}

export function stopHeartbeatWatchdog(): void {
  if (monitor.timer !== null) clearInterval(monitor.timer);
  monitor.timer = null;
  monitor.onStale = null;
}

export function startHeartbeatWatchdog({ onStale }: { onStale: (reason: string) => void }): void {
  stopHeartbeatWatchdog();
  monitor.onStale = onStale;
  monitor.timer = setInterval(checkHeartbeat, HEARTBEAT_CHECK_MS);
  checkHeartbeat();
}
