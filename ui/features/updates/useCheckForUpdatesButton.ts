import { isInAppUpdateEnabled, useApiAppVersionCheck, useAppUpdater } from "./update_contexts";

export function checkButtonLabel(isChecking: boolean, installed: string | null): string {
  if (isChecking) return "Checking for updates…";
  return installed ? `Check for updates (v${installed})` : "Check for updates";
}

export function useCheckForUpdatesButton(onCheckStart?: () => void) {
  const updater = useAppUpdater();
  const releases = useApiAppVersionCheck();
  const isChecking = releases.phase === "checking";
  const press = async () => {
    onCheckStart?.();
    if (isInAppUpdateEnabled()) {
      const dialogOpen = await updater.checkForUpdate();
      if (dialogOpen) return;
    }
    await releases.checkForUpdate();
  };
  return { isChecking, label: checkButtonLabel(isChecking, releases.currentVersion), press };
}
