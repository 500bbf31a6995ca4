// Tells the back end who signs the request log: inside the desktop shell, whenever the
// member's profile changes. Outside the shell there is no request log.

import { useQueryClient } from "@tanstack/react-query";
import { useEffect, useSyncExternalStore } from "react";
import { isDesktop } from "../../request/send_bridge";
import { useMemberProfile } from "../../service/queries";
import { memberProfileQueryKey } from "../../service/query_keys";
import type { MemberProfile } from "../../service/records";
import { setRequestLogUser } from "./request_log_commands";

const blankToNull = (value: string | undefined): string | null => {
  const trimmed = value?.trim() ?? "";
  return trimmed === "" ? null : trimmed;
};

export function requestLogUser(profile: MemberProfile | undefined): { userId: string | null; userLabel: string | null } {
  if (!profile) return { userId: null, userLabel: null };
  return {
    userId: profile.mobile || profile.email || null,
    userLabel: blankToNull(profile.name) ?? blankToNull(profile.mobile) ?? blankToNull(profile.email) ?? "Member",
  };
}

export function SyncRequestLogUser() {
  useMemberProfile();
  // Read from the cache itself: an ended session clears the cache without re-rendering
  // this component, and the log must stop naming the member at once.
  const client = useQueryClient();
  const profile = useSyncExternalStore(
    (notify) => client.getQueryCache().subscribe(notify),
    () => client.getQueryData<MemberProfile>(memberProfileQueryKey),
  );
  const { userId, userLabel } = requestLogUser(profile);
  useEffect(() => {
    if (!isDesktop()) return;
    // Not awaited: entries logged meanwhile simply carry the previous user.
    setRequestLogUser(userId, userLabel).catch(() => {});
  }, [userId, userLabel]);
  return null;
}
