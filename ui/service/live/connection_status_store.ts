// The one live-sync connection status every display reads. Not persisted.
import { createStore, useStore } from "zustand";

export type ConnectionStatus =
  | "idle"
  | "connecting"
  | "connected"
  | "disconnected"
  | "failed"
  | "unavailable"
  | "unconfigured";

export type ConnectionStatusState = {
  status: ConnectionStatus;
  reconnectSession: number;
  lastDisconnectedAt: number | null;
  lastDisconnectReason: string | null;
  connectedSince: number | null;
  lastPingAt: number | null;
  lastPongAt: number | null;
  heartbeatHealthy: boolean;
  setStatus(status: ConnectionStatus): void;
  markConnected(): void;
  markDisconnected(reason?: string | null): void;
  recordPing(at?: number): void;
  recordPong(at?: number): void;
  setHeartbeatHealthy(flag: boolean): void;
  resetHeartbeat(): void;
  bumpReconnectSession(): void;
};

const BROKEN: ReadonlySet<string> = new Set(["disconnected", "failed", "unavailable"]);

export function isRealtimeLive(status: ConnectionStatus, heartbeatHealthy: boolean): boolean {
  return status === "connected" && heartbeatHealthy;
}

export function isRealtimeBroken(status: ConnectionStatus): boolean {
  return BROKEN.has(status);
}

export const initialConnectionStatus = {
  status: "idle" as ConnectionStatus,
  reconnectSession: 0,
  lastDisconnectedAt: null,
  lastDisconnectReason: null,
  connectedSince: null,
  lastPingAt: null,
  lastPongAt: null,
  heartbeatHealthy: true,
};

export const ConnectionStatusStore = createStore<ConnectionStatusState>()((set) => ({
  ...initialConnectionStatus,
  setStatus: (status) =>
    set((s) => {
      if (status === "connected") {
        return { status, connectedSince: Date.now(), lastDisconnectedAt: null, lastDisconnectReason: null, heartbeatHealthy: true };
      }
      if (isRealtimeBroken(status)) {
        return { status, heartbeatHealthy: false, lastDisconnectedAt: s.lastDisconnectedAt ?? Date.now() };
      }
      return { status };
    }),
  markConnected: () => set({ connectedSince: Date.now(), heartbeatHealthy: true }),
  markDisconnected: (reason) => {
    const trimmed = typeof reason === "string" ? reason.trim() : "";
    set({ lastDisconnectedAt: Date.now(), lastDisconnectReason: trimmed === "" ? null : trimmed, heartbeatHealthy: false });
  },
  recordPing: (at) => set({ lastPingAt: at ?? Date.now() }),
  recordPong: (at) => set({ lastPongAt: at ?? Date.now(), heartbeatHealthy: true }),
  setHeartbeatHealthy: (flag) => set({ heartbeatHealthy: flag }),
  resetHeartbeat: () => set({ lastPingAt: null, lastPongAt: null, connectedSince: null, heartbeatHealthy: true }),
  bumpReconnectSession: () => set((s) => ({ reconnectSession: s.reconnectSession + 1 })),
}));

export const connectionStatus = () => ConnectionStatusStore.getState();

export function useConnectionStatus(): ConnectionStatus {
  return useStore(ConnectionStatusStore, (s) => s.status);
}
export function useHeartbeatHealthy(): boolean {
  return useStore(ConnectionStatusStore, (s) => s.heartbeatHealthy);
}
export function useLastDisconnectReason(): string | null {
  return useStore(ConnectionStatusStore, (s) => s.lastDisconnectReason);
}
export function useLastDisconnectedAt(): number | null {
  return useStore(ConnectionStatusStore, (s) => s.lastDisconnectedAt);
}
export function useLastPongAt(): number | null {
  return useStore(ConnectionStatusStore, (s) => s.lastPongAt);
}
export function useReconnectSession(): number {
  return useStore(ConnectionStatusStore, (s) => s.reconnectSession);
}
