// The release-list flow: offers the newest published release and saves its installer.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useAppVersions } from "../../service/queries";
import type { AppVersion } from "../../service/records";
import { success as successToast } from "../../shell/toasts";
import { readKnownVersion, writeKnownVersion } from "./known_version";
import { evaluateReleases, type ReleaseCheckKind } from "./release_check";
import { detectPlatform, downloadInstaller, releaseDownloadUrl } from "./release_download";
import { useInstalledVersion } from "./useInstalledVersion";

export const RELEASE_CHECK_DELAY_MS = 4000;

export type ReleaseCheckPhase = "idle" | "checking" | "available" | "downloading" | "done" | "error";

export type ApiAppVersionCheckState = {
  isOpen: boolean;
  available: AppVersion | null;
  currentVersion: string | null;
  downloadUrl: string;
  phase: ReleaseCheckPhase;
  progress: number;
  errorMessage: string | null;
  savedFilePath: string | null;
  dismiss(): void;
  download(): Promise<void>;
  checkForUpdate(): Promise<void>;
};

const messageOr = (failure: unknown, fallback: string) =>
  failure instanceof Error ? failure.message || fallback : fallback;

export function useApiAppVersionCheckState(): ApiAppVersionCheckState {
  const versions = useAppVersions();
  const currentVersion = useInstalledVersion();
  const [isOpen, setOpen] = useState(false);
  const [available, setAvailable] = useState<AppVersion | null>(null);
  const [phase, setPhase] = useState<ReleaseCheckPhase>("idle");
  const [progress, setProgress] = useState(0);
  const [errorMessage, setErrorMessage] = useState<string | null>(null);
  const [savedFilePath, setSavedFilePath] = useState<string | null>(null);
  const automaticDone = useRef(false);
  const requestRunning = useRef(false);

  const evaluate = useCallback(
    (list: readonly AppVersion[] | undefined, kind: ReleaseCheckKind) => {
      const outcome = evaluateReleases(list, currentVersion, readKnownVersion(), kind);
      if (outcome.kind === "quiet") return;
      if (outcome.kind === "up-to-date") {
        if (outcome.remember) writeKnownVersion(outcome.remember);
        if (outcome.toast) {
          setPhase("idle");
          successToast(outcome.toast);
        }
        return;
      }
      setAvailable(outcome.release);
      setPhase("available");
      setErrorMessage(null);
      setOpen(true);
    },
    [currentVersion],
  );

  const list = versions.data;
  useEffect(() => {
    if (automaticDone.current || !list || list.length === 0) return;
    const timer = setTimeout(() => {
      automaticDone.current = true;
      try {
        evaluate(list, "automatic");
      } catch (failure) {
        // A malformed list must not throw from a timer; the offer simply does not come.
        console.warn("[release check] automatic check failed", failure);
      }
    }, RELEASE_CHECK_DELAY_MS);
    return () => clearTimeout(timer);
  }, [list, evaluate]);

  const { refetch } = versions;
  const checkForUpdate = useCallback(async () => {
    if (requestRunning.current) return;
    requestRunning.current = true;
    setPhase("checking");
    try {
      const answer = await refetch();
      evaluate(answer.data ?? list ?? [], "requested");
    } catch (failure) {
      setErrorMessage(messageOr(failure, "Could not check for updates."));
      setPhase("error");
    } finally {
      requestRunning.current = false;
    }
  }, [refetch, evaluate, list]);

  const downloadUrl = useMemo(() => (available ? releaseDownloadUrl(available, detectPlatform()) : ""), [available]);

  const dismiss = useCallback(() => {
    if (available?.version) writeKnownVersion(available.version);
    setOpen(false);
    setPhase("idle");
    setErrorMessage(null);
    setProgress(0);
    setSavedFilePath(null);
  }, [available]);

  const download = useCallback(async () => {
    if (downloadUrl === "") return;
    setPhase("downloading");
    setProgress(0);
    setErrorMessage(null);
    setSavedFilePath(null);
    try {
      const path = await downloadInstaller(downloadUrl, (p) => setProgress(p.percent));
      if (available?.version) writeKnownVersion(available.version);
      setSavedFilePath(path);
      setPhase("done");
      setProgress(100);
    } catch (failure) {
      setErrorMessage(messageOr(failure, "Could not download the update."));
      setPhase("error");
    }
  }, [downloadUrl, available]);

  return {
    isOpen,
    available,
    currentVersion,
    downloadUrl,
    phase,
    progress,
    errorMessage,
    savedFilePath,
    dismiss,
    download,
    checkForUpdate,
  };
}
