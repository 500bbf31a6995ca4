import { Button, Popover, PopoverContent, PopoverTrigger, Skeleton } from "@heroui/react";
import { LogOut, Settings, User } from "lucide-react";
import { SettingsDialog } from "../settings/SettingsDialog";
import { profileFailureText, profileLines } from "./account_profile";
import { CheckForUpdatesButton } from "../../features/updates/CheckForUpdatesButton";
import { HEADER_ACTION_BUTTON_CLASS, HEADER_ICON_PROPS } from "./header_look";
import { useAccountMenu } from "./useAccountMenu";

const ACTION_CLASS = "h-8 justify-start gap-2 text-[12px]";

export function AccountMenu() {
  const a = useAccountMenu();
  const { profile } = a;
  const lines = profileLines(profile.data);
  return (
    <>
      <Popover placement="bottom-end" backdrop="transparent" isOpen={a.isOpen} onOpenChange={a.setOpen} offset={6}>
        <PopoverTrigger>
          <Button
            isIconOnly
            size="sm"
            variant="light"
            radius="full"
            aria-label="Account"
            data-tour="account-menu"
            className={HEADER_ACTION_BUTTON_CLASS}
          >
            <User {...HEADER_ICON_PROPS} />
          </Button>
        </PopoverTrigger>
        <PopoverContent className="w-[min(21rem,calc(100vw-1.25rem))] overflow-hidden rounded-[10px] border border-pm-border bg-pm-bg-2 p-0 text-[12px] text-pm-text">
          <div className="w-full bg-pm-bg-3/70 px-3 py-3">
            <p className="text-[10px] font-semibold uppercase tracking-widest text-pm-dim">Account</p>
            {profile.isPending && profile.fetchStatus !== "idle" ? (
              <Skeleton aria-label="Loading profile" className="mt-1.5 h-7 w-28 rounded" />
            ) : profile.isError ? (
              <div className="mt-1.5 flex flex-col gap-2">
                <p className="text-danger">{profileFailureText(profile.error)}</p>
                <Button size="sm" variant="flat" fullWidth onPress={() => void profile.refetch()}>
                  Retry
                </Button>
              </div>
            ) : (
              <div className="mt-1 flex min-w-0 flex-col">
                <span className="truncate text-[14px] font-semibold">{lines.displayName}</span>
                {lines.mobileLine ? <span className="truncate text-[11px] text-pm-muted">{lines.mobileLine}</span> : null}
                {lines.email ? <span className="truncate text-[11px] text-pm-muted">{lines.email}</span> : null}
              </div>
            )}
          </div>
          <div className="h-px w-full bg-pm-border" />
          <div className="flex w-full flex-col gap-1.5 p-2">
            <Button size="sm" variant="light" fullWidth className={ACTION_CLASS} startContent={<Settings size={14} />} onPress={a.openSettings}>
              Settings
            </Button>
            <CheckForUpdatesButton className={ACTION_CLASS} onCheckStart={() => a.setOpen(false)} />
            <Button
              size="sm"
              variant="light"
              fullWidth
              className={`${ACTION_CLASS} text-danger`}
              startContent={<LogOut size={14} />}
              onPress={a.logOut}
            >
              Log out
            </Button>
          </div>
        </PopoverContent>
      </Popover>
      <SettingsDialog isOpen={a.settingsOpen} onClose={a.closeSettings} onStartOnboarding={a.startOnboarding} />
    </>
  );
}
