import { Button, Popover, PopoverContent, PopoverTrigger, Spinner } from "@heroui/react";
import { Bell, BellRing, RefreshCw } from "lucide-react";
import { formatInvitationTime, invitationWorkspaceName, receivedStatusTone } from "./invitation_rules";
import { useInvitationsPopover } from "./useInvitationsPopover";

export function InvitationsPopover({ triggerClassName }: { triggerClassName?: string }) {
  const p = useInvitationsPopover();
  const BellIcon = p.pending > 0 ? BellRing : Bell;
  return (
    <Popover placement="bottom-end" offset={6}>
      <PopoverTrigger>
        {/* The count badge sits over the button's edge, which a clipping round button would cut off. */}
        <Button
          isIconOnly
          size="sm"
          variant="light"
          radius="full"
          disableRipple
          aria-label="Invitations"
          className={`relative overflow-visible ${triggerClassName ?? ""}`}
        >
          <BellIcon width={18} height={18} strokeWidth={2} className={p.pending > 0 ? "text-pm-orange" : undefined} />
          {p.pending > 0 ? (
            <span
              aria-label={`${p.pending} pending`}
              className="absolute -right-0.5 -top-0.5 flex h-4 min-w-4 items-center justify-center rounded-full bg-danger px-1 text-[9px] font-bold text-white"
            >
              {p.pending}
            </span>
          ) : null}
        </Button>
      </PopoverTrigger>
      <PopoverContent className="w-80 border border-pm-border bg-pm-bg-2 p-0 text-pm-text">
        <div className="flex w-full items-center gap-2 border-b border-pm-border px-3 py-2.5">
          <div className="flex min-w-0 flex-1 flex-col">
            <span className="text-[13px] font-semibold">Notifications</span>
            <span className="text-[11px] text-pm-muted">Workspace invitations</span>
          </div>
          {p.pending > 0 ? <span className="rounded-full bg-primary-50 px-2 text-[11px] font-semibold text-pm-orange">{p.pending}</span> : null}
          <Button
            isIconOnly
            size="sm"
            variant="light"
            aria-label="Refresh notifications"
            isDisabled={p.refreshDisabled}
            onPress={p.refresh}
          >
            <RefreshCw size={14} className={p.isFetching ? "animate-spin" : undefined} />
          </Button>
        </div>
        <div className="max-h-80 w-full overflow-y-auto p-2">
          {p.isFirstLoad ? (
            <div className="flex justify-center py-4">
              <Spinner size="sm" aria-label="Loading invitations" />
            </div>
          ) : p.isError ? (
            <div className="flex flex-col items-center gap-2 py-4">
              <p className="text-[12px] text-danger">Could not load invitations</p>
              <Button size="sm" variant="flat" onPress={p.retry}>
                Retry
              </Button>
            </div>
          ) : p.invitations.length === 0 ? (
            <div className="flex flex-col items-center gap-1 px-2 py-5 text-center">
              <p className="text-[13px] font-medium">All caught up</p>
              <p className="text-[11px] text-pm-muted">When someone invites you to a workspace it will show up here.</p>
            </div>
          ) : (
            <ul className="flex flex-col gap-1.5" aria-label="Received invitations">
              {p.invitations.map((inv) => (
                <li key={String(inv.id)} className="rounded-md border border-pm-border bg-pm-bg-3 px-3 py-2">
                  <p className="text-[12px] text-pm-text">
                    Invitation to join <span className="font-semibold">{invitationWorkspaceName(inv)}</span>
                  </p>
                  <p className="text-[11px] text-pm-muted">{formatInvitationTime(inv.created_at)}</p>
                  {inv.status === "pending" ? (
                    <div className="mt-2 flex gap-2">
                      <Button size="sm" color="primary" isDisabled={p.isAnswering} onPress={() => void p.answer(inv.id, "accepted")}>
                        Accept
                      </Button>
                      <Button size="sm" variant="flat" isDisabled={p.isAnswering} onPress={() => void p.answer(inv.id, "rejected")}>
                        Reject
                      </Button>
                    </div>
                  ) : (
                    <span
                      data-tone={receivedStatusTone(inv.status)}
                      className={`mt-1.5 inline-block rounded-full px-2 text-[10px] font-semibold ${receivedStatusTone(inv.status) === "success" ? "bg-success/15 text-success" : "bg-danger/15 text-danger"}`}
                    >
                      {String(inv.status)}
                    </span>
                  )}
                </li>
              ))}
            </ul>
          )}
        </div>
      </PopoverContent>
    </Popover>
  );
}
