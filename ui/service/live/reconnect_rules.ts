// The supervisor's decisions: back-off delays and what a wake-up does.
import { isRealtimeBroken, type ConnectionStatus } from "./connection_status_store";

export const BACKOFF_DELAYS_MS = [2_000, 5_000, 10_000, 30_000] as const;
export const HIDDEN_FORCES_RECONNECT_MS = 3_000;
export const WAKE_THROTTLE_CONNECTED_MS = 500;
export const WAKE_THROTTLE_CONNECTING_MS = 5_000;

export function backoffDelay(attempt: number): number {
  const index = Math.min(Math.max(0, Math.floor(attempt)), BACKOFF_DELAYS_MS.length - 1);
  return BACKOFF_DELAYS_MS[index];
}

export type WakeInput = {
  status: ConnectionStatus;
  forced: boolean;
  now: number;
  lastForcedAt: number;
  /** Whether the WebSocket under the current connection is known not to be open. */
  socketNotOpen: boolean;
};

/** "skip", a reconnect, or a forced reconnect that also restarts the wake throttle. */
export type WakeDecision = "skip" | "reconnect" | "forced-reconnect";

export function wakeDecision({ status, forced, now, lastForcedAt, socketNotOpen }: WakeInput): WakeDecision {
  if (status === "connected") {
    if (forced) return now - lastForcedAt < WAKE_THROTTLE_CONNECTED_MS ? "skip" : "forced-reconnect";
    return socketNotOpen ? "reconnect" : "skip";
  }
  if (status === "connecting") {
    if (!forced) return "skip";
    return now - lastForcedAt < WAKE_THROTTLE_CONNECTING_MS ? "skip" : "forced-reconnect";
  }
  return isRealtimeBroken(status) ? "reconnect" : "skip";
}

/** Whether becoming visible after being hidden since `hiddenAt` is a forced wake-up. */
export function visibleIsForced(hiddenAt: number | null, now: number): boolean {
  return hiddenAt !== null && now - hiddenAt >= HIDDEN_FORCES_RECONNECT_MS;
}
