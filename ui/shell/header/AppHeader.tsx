import { Button, Tooltip } from "@heroui/react";
import { UserPlus, Zap } from "lucide-react";
import { memo } from "react";
import { InvitationsPopover } from "../../workspace/workspaces/InvitationsPopover";
import { InviteMembersModal } from "../../workspace/workspaces/InviteMembersModal";
import { WorkspaceSwitcher } from "../../workspace/workspaces/WorkspaceSwitcher";
import { ThemeMenu } from "../ThemeMenu";
import { AccountMenu } from "./AccountMenu";
import { BrandLogo } from "./BrandLogo";
import { RealtimeStatusChip } from "../../service/live/RealtimeStatusChip";
import { HEADER_ACTION_BUTTON_CLASS, HEADER_ICON_PROPS, HEADER_SUBTITLE, HEADER_TITLE } from "./header_look";
import { ResponsePlacementToggle } from "./ResponsePlacementToggle";
import { useAppHeader } from "./useAppHeader";

function InvitedChip() {
  return (
    <Tooltip content="Invited workspace member" placement="bottom">
      <span className="inline-flex min-h-7 max-w-[min(20rem,calc(100vw-10rem))] items-center gap-1.5 rounded-full border border-pm-border bg-pm-bg-3 px-3">
        <UserPlus size={16} className="shrink-0 text-pm-muted" aria-hidden />
        <span className="truncate text-[11px] font-semibold text-pm-text">Invited</span>
      </span>
    </Tooltip>
  );
}

function AppHeaderBar() {
  const h = useAppHeader();
  return (
    <header className="grid h-12 shrink-0 grid-cols-[auto_minmax(0,1fr)_auto] items-center gap-3 border-b border-pm-border bg-pm-bg px-4">
      <div className="flex items-center gap-3">
        <BrandLogo title={HEADER_TITLE} subtitle={HEADER_SUBTITLE} />
        <span aria-hidden className="hidden h-6 w-px bg-pm-border sm:block" />
        <div data-tour="workspace-switcher" className="hidden sm:block">
          <WorkspaceSwitcher />
        </div>
      </div>
      <div className="flex min-w-0 justify-center">{h.isInvited ? <InvitedChip /> : null}</div>
      <div className="pm-header-actions flex items-center gap-2 text-[12px] text-pm-muted">
        <RealtimeStatusChip />
        <span aria-hidden className="hidden h-5 w-px bg-pm-border sm:block" />
        <Button
          isIconOnly
          size="sm"
          variant="light"
          radius="full"
          className={HEADER_ACTION_BUTTON_CLASS}
          aria-label="Auto request all endpoints"
          data-tour="auto-request-btn"
          isDisabled={!h.hasWorkspace}
          onPress={h.openAutoRequest}
        >
          <Zap {...HEADER_ICON_PROPS} />
        </Button>
        <Button
          isIconOnly
          size="sm"
          variant="light"
          radius="full"
          className={HEADER_ACTION_BUTTON_CLASS}
          aria-label="Invite to workspace"
          isDisabled={!h.canInvite}
          onPress={h.openInvite}
        >
          <UserPlus {...HEADER_ICON_PROPS} />
        </Button>
        <InvitationsPopover triggerClassName={HEADER_ACTION_BUTTON_CLASS} />
        <ThemeMenu className={HEADER_ACTION_BUTTON_CLASS} />
        <ResponsePlacementToggle />
        <AccountMenu />
      </div>
      {h.inviteOpen ? (
        <InviteMembersModal
          isOpen
          workspaceId={h.activeId}
          workspaceName={h.workspaceName}
          invitations={h.invitations}
          invitationsLoading={h.invitationsLoading}
          onClose={h.closeInvite}
        />
      ) : null}
    </header>
  );
}

/** The bar across the top of the workspace screen; re-renders only on its own subscriptions. */
export const AppHeader = memo(AppHeaderBar);
