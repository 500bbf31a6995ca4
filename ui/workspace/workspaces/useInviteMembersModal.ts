// The invite dialog's wiring: the typed number, the invite call and the revoke question.
import { useState } from "react";
import { errorText } from "../../service/api_client";
import { useInviteMember, useRevokeInvitation } from "../../service/mutations";
import type { WorkspaceInvitation } from "../../service/records";
import { error as errorToast, success as successToast } from "../../shell/toasts";
import { revokeWording } from "./invitation_rules";

type Id = number | string;

export function useInviteMembersModal(workspaceId: Id | null | undefined) {
  const invite = useInviteMember(workspaceId);
  const revoke = useRevokeInvitation(workspaceId);
  const [mobile, setMobile] = useState("");
  const [chosen, setChosen] = useState<WorkspaceInvitation | null>(null);
  const hasWorkspace = workspaceId !== null && workspaceId !== undefined && workspaceId !== "";

  const send = async () => {
    if (invite.isPending) return;
    const number = mobile.trim();
    if (!number) {
      errorToast("Mobile number is required");
      return;
    }
    if (!hasWorkspace) return;
    try {
      await invite.mutateAsync({ mobile: number });
    } catch (failure) {
      errorToast(errorText(failure));
      return;
    }
    successToast("Invitation sent");
    setMobile("");
  };

  const confirmRevoke = async () => {
    if (!chosen) return;
    try {
      await revoke.mutateAsync(chosen.id);
    } catch (failure) {
      errorToast(errorText(failure));
      throw failure;
    }
    successToast(revokeWording(chosen.status).doneToast);
  };

  return {
    mobile,
    setMobile,
    send,
    canInvite: hasWorkspace && !invite.isPending,
    isInviting: invite.isPending,
    chosen,
    choose: setChosen,
    confirmRevoke,
    isRevoking: revoke.isPending,
  };
}
