// Opens live sync while a member session exists, retries a broken connection with a
// back-off, reconnects on wake-up signals, and reloads the tree after a recovery.
import { useEffect, useRef } from "react";
import { useStore } from "zustand";
import { useQueryClient } from "@tanstack/react-query";
import { workspaceQueryKey } from "../query_keys";
import { useHasSessionToken } from "../session";
import { useSessionExpiredOpen } from "../session_expired_store";
import { connectRealtime, currentRealtimeConnection, reconnectRealtime } from "./connection_manager";
import { ConnectionStatusStore, isRealtimeBroken } from "./connection_status_store";
import { heartbeatStaleReason, socketOf, startHeartbeatWatchdog, stopHeartbeatWatchdog } from "./heartbeat_monitor";
import { backoffDelay, visibleIsForced, wakeDecision } from "./reconnect_rules";

type Id = number | string;

export function useRealtimeSupervisor(workspaceId: Id | null | undefined): void {
  const queryClient = useQueryClient();
  const hasToken = useHasSessionToken();
  const dialogOpen = useSessionExpiredOpen();
  const status = useStore(ConnectionStatusStore, (s) => s.status);
  const healthy = useStore(ConnectionStatusStore, (s) => s.heartbeatHealthy);
  const state = useRef({ attempt: 0, reloadPending: false, lastForcedAt: 0, hiddenAt: null as number | null });
  const active = hasToken && !dialogOpen;

  // Rule 1: the session.
  useEffect(() => {
    if (!active) {
      stopHeartbeatWatchdog();
      state.current.reloadPending = false;
      ConnectionStatusStore.getState().setStatus("unconfigured");
      return;
    }
    connectRealtime();
    startHeartbeatWatchdog({
      onStale: () => {
        state.current.attempt = 0;
        state.current.reloadPending = true;
        reconnectRealtime();
      },
    });
    return () => stopHeartbeatWatchdog();
  }, [active]);

  // Rule 2: the back-off.
  useEffect(() => {
    if (!active) return;
    if (status === "connected") {
      state.current.attempt = 0;
      return;
    }
    if (!isRealtimeBroken(status)) return;
    const timer = setTimeout(() => {
      state.current.attempt += 1;
      state.current.reloadPending = true;
      reconnectRealtime();
    }, backoffDelay(state.current.attempt));
    return () => clearTimeout(timer);
  }, [active, status]);

  // Rule 3: the reload after a recovery.
  useEffect(() => {
    if (isRealtimeBroken(status) || (status === "connected" && !healthy)) {
      state.current.reloadPending = true;
      return;
    }
    const hasWorkspace = workspaceId !== null && workspaceId !== undefined && workspaceId !== "";
    if (status === "connected" && healthy && state.current.reloadPending && hasWorkspace) {
      state.current.reloadPending = false;
      ConnectionStatusStore.getState().bumpReconnectSession();
      void queryClient.invalidateQueries({ queryKey: workspaceQueryKey(workspaceId), exact: true });
    }
  }, [status, healthy, workspaceId, queryClient]);

  // Rule 4: wake-ups.
  useEffect(() => {
    if (!active) return;
    const s = state.current;
    const wake = (forced: boolean) => {
      const now = Date.now();
      const current = ConnectionStatusStore.getState().status;
      const socket = socketOf(currentRealtimeConnection());
      const decision = wakeDecision({
        status: current,
        forced,
        now,
        lastForcedAt: s.lastForcedAt,
        socketNotOpen: heartbeatStaleReason(current, socket?.readyState ?? null) !== null,
      });
      if (decision === "skip") return;
      if (decision === "forced-reconnect") s.lastForcedAt = now;
      s.attempt = 0;
      s.reloadPending = true;
      reconnectRealtime();
    };
    const plain = () => wake(false);
    const onVisibility = () => {
      if (document.visibilityState === "hidden") {
        s.hiddenAt = Date.now();
        return;
      }
      const forced = visibleIsForced(s.hiddenAt, Date.now());
      s.hiddenAt = null;
      wake(forced);
    };
    if (document.visibilityState === "hidden") s.hiddenAt = Date.now();
    window.addEventListener("online", plain);
    window.addEventListener("focus", plain);
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      window.removeEventListener("online", plain);
      window.removeEventListener("focus", plain);
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, [active]);
}
