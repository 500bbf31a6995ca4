// Texts and decisions of the invitation lists, apart from React.
import type { InvitationStatus, ReceivedInvitation, WorkspaceInvitation } from "../../service/records";

/** Short month, day, hour and minute in the user's locale; the text itself when unreadable. */
export function formatInvitationTime(text: string, locale?: string): string {
  const date = new Date(text);
  if (typeof text !== "string" || text.trim() === "" || Number.isNaN(date.getTime())) return text;
  try {
    return date.toLocaleString(locale, { month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" });
  } catch {
    return text;
  }
}

export function inviteeName(invitation: Pick<WorkspaceInvitation, "user">): string {
  const name = typeof invitation.user?.name === "string" ? invitation.user.name.trim() : "";
  if (name) return name;
  const mobile = typeof invitation.user?.mobile === "string" ? invitation.user.mobile.trim() : "";
  return mobile || "Unknown";
}

export type RevokeWording = {
  tooltip: string;
  title: string;
  text: string;
  confirmLabel: string;
  doneToast: string;
};

const revokeAccess: RevokeWording = {
  tooltip: "Revoke access",
  title: "Revoke member access?",
  text: "This user will immediately lose access to the workspace.",
  confirmLabel: "Revoke access",
  doneToast: "Access revoked",
};

const cancelInvitation: RevokeWording = {
  tooltip: "Cancel invitation",
  title: "Cancel this invitation?",
  text: "They will lose access unless you send a new invite.",
  confirmLabel: "Cancel invitation",
  doneToast: "Invitation removed",
};

/** An accepted invitation made a member: removing it revokes access. */
export function revokeWording(status: InvitationStatus): RevokeWording {
  return status === "accepted" ? revokeAccess : cancelInvitation;
}

export function pendingCount(invitations: readonly Pick<ReceivedInvitation, "status">[] | undefined): number {
  return (invitations ?? []).filter((i) => i.status === "pending").length;
}

export type StatusTone = "success" | "danger";

/** The pill of an answered received invitation: green only when accepted. */
export function receivedStatusTone(status: InvitationStatus): StatusTone {
  return status === "accepted" ? "success" : "danger";
}

export function invitationWorkspaceName(invitation: Pick<ReceivedInvitation, "workspace">): string {
  const name = typeof invitation.workspace === "string" ? invitation.workspace.trim() : "";
  return name || "a workspace";
}
