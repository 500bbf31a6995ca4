// What the status displays say and when they show; no React here.
import { isRealtimeBroken, isRealtimeLive, type ConnectionStatus } from "./connection_status_store";

const TEXTS: Record<ConnectionStatus, string> = {
  idle: "Realtime idle",
  connecting: "Connecting to realtime…",
  connected: "Live sync active",
  disconnected: "Realtime disconnected",
  failed: "Realtime connection failed",
  unavailable: "Realtime unavailable",
  unconfigured: "Realtime not configured",
};

export function realtimeStatusText(status: string): string {
  return Object.prototype.hasOwnProperty.call(TEXTS, status) ? TEXTS[status as ConnectionStatus] : "Realtime status unknown";
}

export function isRealtimeLost(status: ConnectionStatus, heartbeatHealthy: boolean): boolean {
  return isRealtimeBroken(status) || (status === "connected" && !heartbeatHealthy);
}

export function canShowRealtimeLost(sessionEndedOpen: boolean, hasToken: boolean, status: ConnectionStatus): boolean {
  return !sessionEndedOpen && hasToken && status !== "unconfigured" && status !== "connecting" && status !== "idle";
}

/** Local time of day in the user's locale. */
export function timeOfDay(ms: number): string {
  return new Date(ms).toLocaleTimeString();
}

export function realtimeTooltip(
  status: ConnectionStatus,
  reason: string | null,
  lastDisconnectedAt: number | null,
  lastPongAt: number | null,
): string {
  const parts = [realtimeStatusText(status)];
  if (reason) parts.push(reason);
  if (lastPongAt !== null) parts.push(`Last pong ${timeOfDay(lastPongAt)}`);
  if (lastDisconnectedAt !== null) parts.push(`Since ${timeOfDay(lastDisconnectedAt)}`);
  return parts.join(" · ");
}

export function liveTooltip(lastPongAt: number | null): string {
  return lastPongAt === null ? "Live sync active" : `Live sync active · Last pong ${timeOfDay(lastPongAt)}`;
}

export type ChipForm = "none" | "offline" | "live" | "lost" | "syncing";

export function chipForm(sessionEndedOpen: boolean, hasToken: boolean, status: ConnectionStatus, heartbeatHealthy: boolean): ChipForm {
  if (sessionEndedOpen) return "none";
  if (status === "unconfigured") return hasToken ? "offline" : "none";
  if (isRealtimeLive(status, heartbeatHealthy)) return "live";
  if (isRealtimeLost(status, heartbeatHealthy)) return "lost";
  return "syncing";
}

export function bannerTitle(status: ConnectionStatus): string {
  if (status === "failed") return "Live sync failed";
  if (status === "unavailable") return "Live sync unavailable";
  return "Live sync disconnected";
}
