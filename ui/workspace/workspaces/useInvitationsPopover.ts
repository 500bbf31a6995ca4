// The bell's wiring: received invitations, the 5 s refresh lock and the answers.
import { useEffect, useRef, useState } from "react";
import { errorText } from "../../service/api_client";
import { useRespondToInvitation } from "../../service/mutations";
import { useMyInvitations } from "../../service/queries";
import { error as errorToast, success as successToast } from "../../shell/toasts";
import { pendingCount } from "./invitation_rules";

type Id = number | string;
export const REFRESH_LOCK_MS = 5_000;

export function useInvitationsPopover() {
  const query = useMyInvitations();
  const respond = useRespondToInvitation();
  const [locked, setLocked] = useState(false);
  const lockRef = useRef(false);
  const timer = useRef<number | undefined>(undefined);

  useEffect(() => () => window.clearTimeout(timer.current), []);

  const refresh = () => {
    if (lockRef.current) return;
    lockRef.current = true;
    setLocked(true);
    void query.refetch();
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => {
      lockRef.current = false;
      setLocked(false);
    }, REFRESH_LOCK_MS);
  };

  const answer = async (invitationId: Id, status: "accepted" | "rejected") => {
    try {
      await respond.mutateAsync({ invitationId, status });
    } catch (failure) {
      errorToast(errorText(failure));
      return;
    }
    successToast(status === "accepted" ? "Invitation accepted" : "Invitation rejected");
  };

  const invitations = query.data ?? [];
  return {
    invitations,
    pending: pendingCount(invitations),
    isFirstLoad: query.isPending && query.fetchStatus !== "idle",
    isError: query.isError && query.data === undefined,
    isFetching: query.isFetching,
    retry: () => void query.refetch(),
    refresh,
    refreshDisabled: locked || query.isFetching,
    answer,
    isAnswering: respond.isPending,
  };
}
