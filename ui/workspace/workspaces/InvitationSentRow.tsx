import { Button, Chip, Tooltip } from "@heroui/react";
import { Trash2 } from "lucide-react";
import type { WorkspaceInvitation } from "../../service/records";
import { formatInvitationTime, inviteeName, revokeWording } from "./invitation_rules";

type InvitationSentRowProps = {
  invitation: WorkspaceInvitation;
  isRevoking: boolean;
  onRemove(invitation: WorkspaceInvitation): void;
};

export function InvitationSentRow({ invitation, isRevoking, onRemove }: InvitationSentRowProps) {
  const mobile = typeof invitation.user?.mobile === "string" ? invitation.user.mobile : "";
  return (
    <li className="flex items-center gap-3 rounded-md border border-pm-border bg-pm-bg-3 px-3 py-2">
      <div className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-[13px] font-medium text-pm-text">{inviteeName(invitation)}</span>
        <span className="truncate text-[11px] text-pm-muted">
          {mobile} · {formatInvitationTime(invitation.created_at)}
        </span>
      </div>
      <Chip size="sm" variant="flat" className="text-[11px]">
        {String(invitation.status)}
      </Chip>
      <Tooltip content={revokeWording(invitation.status).tooltip} placement="top" delay={300}>
        <Button
          isIconOnly
          size="sm"
          variant="light"
          className="text-pm-muted hover:text-danger"
          aria-label="Cancel invitation"
          isDisabled={isRevoking}
          onPress={() => onRemove(invitation)}
        >
          <Trash2 size={14} />
        </Button>
      </Tooltip>
    </li>
  );
}
