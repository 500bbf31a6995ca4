import { Button } from "@heroui/react";
import { Unplug, WifiOff } from "lucide-react";
import { useSessionExpiredOpen } from "../session_expired_store";
import { useHeartbeatHealthy } from "./connection_status_store";
import { bannerTitle, isRealtimeLost } from "./realtime_status_text";
import { useRealtimeStatus } from "./useRealtimeStatus";

/** The warning strip under the workspace screen's header while live sync is lost. */
export function LiveSyncBanner() {
  const { status, reconnect } = useRealtimeStatus();
  const healthy = useHeartbeatHealthy();
  const sessionEndedOpen = useSessionExpiredOpen();
  if (sessionEndedOpen || !isRealtimeLost(status, healthy)) return null;
  return (
    <div
      role="alert"
      className="flex items-center gap-2 border-b border-pm-warning/35 bg-pm-warning/10 px-3 py-1.5 text-[13px]"
    >
      <WifiOff width={14} height={14} aria-hidden="true" className="shrink-0 text-pm-warning" />
      <p className="min-w-0 flex-1">
        <strong className="font-semibold text-pm-warning">{bannerTitle(status)}.</strong>{" "}
        Changes from other devices may not appear until the connection is restored.
      </p>
      <Button
        size="sm"
        radius="full"
        variant="flat"
        color="warning"
        startContent={<Unplug width={14} height={14} aria-hidden="true" />}
        onPress={() => reconnect()}
      >
        Reconnect now
      </Button>
    </div>
  );
}
