// The account menu's state: its popover, the settings dialog and the profile.
import { useState } from "react";
import { useMemberProfile } from "../../service/queries";
import { logout } from "../../service/session";

export const OPEN_ONBOARDING_TOUR_EVENT = "kobu-open-onboarding-tour";

export function useAccountMenu() {
  const profile = useMemberProfile();
  const [isOpen, setOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  return {
    profile,
    isOpen,
    setOpen,
    settingsOpen,
    openSettings: () => {
      setOpen(false);
      setSettingsOpen(true);
    },
    closeSettings: () => setSettingsOpen(false),
    startOnboarding: () => window.dispatchEvent(new CustomEvent(OPEN_ONBOARDING_TOUR_EVENT)),
    logOut: () => void logout(),
  };
}
