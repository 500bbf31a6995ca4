import { Button, Tooltip } from "@heroui/react";
import { Activity, RefreshCw, Unplug, WifiOff } from "lucide-react";
import { useHasSessionToken } from "../session";
import { useSessionExpiredOpen } from "../session_expired_store";
import { useHeartbeatHealthy, useLastDisconnectedAt, useLastDisconnectReason, useLastPongAt } from "./connection_status_store";
import { chipForm, liveTooltip, realtimeStatusText, realtimeTooltip } from "./realtime_status_text";
import { useRealtimeStatus } from "./useRealtimeStatus";

const ICON = { size: 14, strokeWidth: 2.25, "aria-hidden": true } as const;

/** The live-sync state in the header: live, syncing, offline, or a button once lost. */
export function RealtimeStatusChip() {
  const { status, reconnect } = useRealtimeStatus();
  const sessionEndedOpen = useSessionExpiredOpen();
  const hasToken = useHasSessionToken();
  const healthy = useHeartbeatHealthy();
  const reason = useLastDisconnectReason();
  const since = useLastDisconnectedAt();
  const lastPongAt = useLastPongAt();
  const form = chipForm(sessionEndedOpen, hasToken, status, healthy);
  if (form === "none") return null;

  if (form === "lost") {
    return (
      <Tooltip content={realtimeTooltip(status, reason, since, lastPongAt)} placement="bottom">
        <Button
          size="sm"
          radius="full"
          variant="flat"
          data-tour="realtime-status-btn"
          className="pm-realtime-chip pm-realtime-chip--broken"
          aria-label="Reconnect live sync"
          onPress={() => reconnect()}
        >
          <Unplug {...ICON} className="pm-realtime-chip__icon" />
          <span className="pm-realtime-chip__label">Sync lost</span>
        </Button>
      </Tooltip>
    );
  }

  const look = {
    offline: { kind: "pm-realtime-chip--offline", label: "Offline", name: "Realtime not configured", tip: "Realtime not configured" },
    live: { kind: "pm-realtime-chip--live", label: "Live", name: "Live sync active", tip: liveTooltip(lastPongAt) },
    syncing: { kind: "pm-realtime-chip--syncing", label: "Syncing", name: realtimeStatusText(status), tip: realtimeStatusText(status) },
  }[form];

  return (
    <Tooltip content={look.tip} placement="bottom">
      <div role="status" aria-label={look.name} data-tour="realtime-status-btn" className={`pm-realtime-chip ${look.kind}`} tabIndex={0}>
        {form === "live" && <span className="pm-realtime-chip__dot" aria-hidden="true" />}
        {form === "offline" && <WifiOff {...ICON} className="pm-realtime-chip__icon" />}
        {form === "live" && <Activity {...ICON} className="pm-realtime-chip__icon" />}
        {form === "syncing" && <RefreshCw {...ICON} className="pm-realtime-chip__icon pm-realtime-chip__icon--spin" />}
        <span className="pm-realtime-chip__label">{look.label}</span>
      </div>
    </Tooltip>
  );
}
