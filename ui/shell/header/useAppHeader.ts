// The header's own subscriptions: the active workspace and the invite dialog.
import { useState } from "react";
import { useWorkspaceInvitations } from "../../service/queries";
import { useActiveWorkspace } from "../../workspace/active_workspace";

export const OPEN_AUTO_REQUEST_EVENT = "kobu-open-auto-request";

export function useAppHeader() {
  const { activeId, active } = useActiveWorkspace();
  const [inviteOpen, setInviteOpen] = useState(false);
  // Asked for only while the dialog shows.
  const invitations = useWorkspaceInvitations(inviteOpen ? activeId : null);
  const hasWorkspace = activeId !== null;
  const isInvited = active?.isInvited === true;
  return {
    activeId,
    workspaceName: active?.name ?? null,
    hasWorkspace,
    isInvited,
    canInvite: hasWorkspace && !isInvited,
    inviteOpen,
    openInvite: () => setInviteOpen(true),
    closeInvite: () => setInviteOpen(false),
    invitations: inviteOpen ? (invitations.data ?? []) : [],
    invitationsLoading: inviteOpen && invitations.isPending && invitations.fetchStatus !== "idle",
    openAutoRequest: () => window.dispatchEvent(new CustomEvent(OPEN_AUTO_REQUEST_EVENT)),
  };
}
