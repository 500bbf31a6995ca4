import { reconnectRealtime } from "./connection_manager";
import { useConnectionStatus } from "./connection_status_store";

export function useRealtimeStatus() {
  const status = useConnectionStatus();
  return { status, reconnect: reconnectRealtime, isReconnecting: status === "connecting" };
}
