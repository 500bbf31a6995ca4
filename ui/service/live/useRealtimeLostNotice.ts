// Opens the lost dialog once a connection that was live has stayed lost for 1.5 s.
import { useEffect, useRef } from "react";
import { hasSessionToken } from "../session";
import { isSessionExpiredOpen, useSessionExpiredOpen } from "../session_expired_store";
import { ConnectionStatusStore, isRealtimeLive, useConnectionStatus, useHeartbeatHealthy } from "./connection_status_store";
import { RealtimeLostStore, useRealtimeLostDismissed } from "./realtime_lost_store";
import { canShowRealtimeLost, isRealtimeLost } from "./realtime_status_text";

export const LOST_DIALOG_DELAY_MS = 1_500;

const pageHidden = () => document.visibilityState === "hidden";

function dueNow(): boolean {
  const { status, heartbeatHealthy } = ConnectionStatusStore.getState();
  return (
    !RealtimeLostStore.getState().dismissedForSession &&
    canShowRealtimeLost(isSessionExpiredOpen(), hasSessionToken(), status) &&
    isRealtimeLost(status, heartbeatHealthy)
  );
}

export function useRealtimeLostNotice(): void {
  const status = useConnectionStatus();
  const healthy = useHeartbeatHealthy();
  const dismissed = useRealtimeLostDismissed();
  const sessionEndedOpen = useSessionExpiredOpen();
  const previous = useRef<{ status: typeof status; healthy: boolean } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const pendingWhileHidden = useRef(false);
  if (previous.current === null) {
    const s = ConnectionStatusStore.getState();
    previous.current = { status: s.status, healthy: s.heartbeatHealthy };
  }

  const cancel = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };
  const schedule = () => {
    cancel();
    timer.current = setTimeout(() => {
      timer.current = null;
      pendingWhileHidden.current = false;
      if (!dueNow()) return;
      if (pageHidden()) {
        pendingWhileHidden.current = true;
        return;
      }
      RealtimeLostStore.getState().open();
    }, LOST_DIALOG_DELAY_MS);
  };

  useEffect(() => {
    const before = previous.current!;
    if (isRealtimeLive(status, healthy)) {
      cancel();
      pendingWhileHidden.current = false;
      RealtimeLostStore.getState().close();
      RealtimeLostStore.getState().resetDismissed();
    } else if (
      isRealtimeLive(before.status, before.healthy) &&
      isRealtimeLost(status, healthy) &&
      !dismissed &&
      canShowRealtimeLost(sessionEndedOpen, hasSessionToken(), status)
    ) {
      schedule();
    }
    previous.current = { status, healthy };
  }, [dismissed, healthy, sessionEndedOpen, status]);

  useEffect(() => {
    if (!sessionEndedOpen) return;
    cancel();
    pendingWhileHidden.current = false;
    RealtimeLostStore.getState().close();
  }, [sessionEndedOpen]);

  useEffect(() => {
    const onVisibility = () => {
      if (pageHidden() || !pendingWhileHidden.current) return;
      if (!dueNow()) {
        pendingWhileHidden.current = false;
        return;
      }
      schedule();
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      document.removeEventListener("visibilitychange", onVisibility);
      cancel();
    };
  }, []);
}
