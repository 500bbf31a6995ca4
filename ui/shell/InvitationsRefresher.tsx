import { useEffect } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { hasStoredSession } from "../service/session";
import { myInvitationsQueryKey } from "../service/query_keys";

export const INVITATIONS_REFRESH_MS = 300_000;

/** With a session stored at start, refetches received invitations now and every 5 minutes. */
export function InvitationsRefresher() {
  const client = useQueryClient();
  useEffect(() => {
    if (!hasStoredSession()) return;
    const refresh = () => void client.refetchQueries({ queryKey: myInvitationsQueryKey });
    refresh();
    const timer = window.setInterval(refresh, INVITATIONS_REFRESH_MS);
    return () => window.clearInterval(timer);
  }, [client]);
  return null;
}
