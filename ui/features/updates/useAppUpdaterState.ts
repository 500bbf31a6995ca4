// The signed self-update flow: check the configured feed, then download, verify,
// install and restart on the user's word. Unsaved changes are asked about first, as at
// window close, since the restart would drop them.
import { useCallback, useRef, useState } from "react";
import { check, relaunch, type Update } from "../../shell/desktop";
import { success as successToast } from "../../shell/toasts";
import { isDesktop } from "../../request/send_bridge";
import { hasVisibleDirtyTab } from "../../workspace/tabs/tabs_store";
import { latestVersionToast } from "./release_check";
import { useInstalledVersion } from "./useInstalledVersion";
import {
  applyDownloadEvent,
  INSTALL_START,
  isUpdaterModalOpen,
  updaterErrorText,
  type UpdaterPhase,
} from "./updater_rules";

export type AppUpdaterState = {
  phase: UpdaterPhase;
  update: Update | null;
  progress: number;
  errorMessage: string | null;
  currentVersion: string | null;
  /** Resolves with whether the updater dialog is open once the check is over. */
  checkForUpdate(): Promise<boolean>;
  installUpdate(): Promise<void>;
  dismissUpdate(): void;
  isModalOpen: boolean;
  /** The unsaved-changes question before an install is up. */
  isAskingUnsaved: boolean;
  /** Installs despite unsaved changes. */
  confirmInstall(): Promise<void>;
  /** Keeps the changes; the update waits. */
  postponeInstall(): void;
};

export function useAppUpdaterState(): AppUpdaterState {
  const currentVersion = useInstalledVersion();
  const [phase, setPhaseState] = useState<UpdaterPhase>("idle");
  const phaseNow = useRef<UpdaterPhase>("idle");
  const setPhase = useCallback((next: UpdaterPhase) => {
    phaseNow.current = next;
    setPhaseState(next);
  }, []);
  const [update, setUpdate] = useState<Update | null>(null);
  const [progress, setProgress] = useState(0);
  const [errorMessage, setErrorMessage] = useState<string | null>(null);
  const [isAskingUnsaved, setAskingUnsaved] = useState(false);
  const checking = useRef(false);

  const checkForUpdate = useCallback(async () => {
    if (!isDesktop() || checking.current) return isUpdaterModalOpen(phaseNow.current);
    checking.current = true;
    setPhase("checking");
    try {
      const found = await check();
      if (found) {
        setUpdate(found);
        setPhase("available");
        setErrorMessage(null);
      } else {
        setUpdate(null);
        setPhase("idle");
        successToast(latestVersionToast(currentVersion));
      }
    } catch (failure) {
      setErrorMessage(updaterErrorText(failure));
      setPhase("error");
    } finally {
      checking.current = false;
    }
    return isUpdaterModalOpen(phaseNow.current);
  }, [currentVersion, setPhase]);

  const runInstall = useCallback(async () => {
    if (!update) return;
    setPhase("downloading");
    setProgress(0);
    setErrorMessage(null);
    let state = INSTALL_START;
    try {
      await update.downloadAndInstall((event) => {
        state = applyDownloadEvent(state, event);
        setProgress(state.progress);
        setPhase(state.finished ? "installing" : "downloading");
      });
      await relaunch();
    } catch (failure) {
      setErrorMessage(updaterErrorText(failure));
      setPhase("error");
    }
  }, [update, setPhase]);

  const installUpdate = useCallback(async () => {
    if (!update) return;
    if (hasVisibleDirtyTab()) {
      setAskingUnsaved(true);
      return;
    }
    await runInstall();
  }, [update, runInstall]);

  const confirmInstall = useCallback(async () => {
    setAskingUnsaved(false);
    await runInstall();
  }, [runInstall]);

  const postponeInstall = useCallback(() => setAskingUnsaved(false), []);

  const dismissUpdate = useCallback(() => {
    setPhase("idle");
    setErrorMessage(null);
  }, [setPhase]);

  return {
    phase,
    update,
    progress,
    errorMessage,
    currentVersion,
    checkForUpdate,
    installUpdate,
    dismissUpdate,
    isModalOpen: isUpdaterModalOpen(phase),
    isAskingUnsaved,
    confirmInstall,
    postponeInstall,
  };
}
