// The self-updater's failures as the user reads them, and its download progress.
import type { DownloadEvent } from "../../shell/desktop/updater";

const RULES: { words: string[]; text: string }[] = [
  {
    words: ["404", "not found"],
    text: "No published release found on GitHub yet. Publish a release (tag v0.1.x) with latest.json.",
  },
  {
    words: ["signature", "minisign"],
    text: "Update signature mismatch. Reinstall the app from the same signing key as CI releases.",
  },
  { words: ["network", "fetch"], text: "Could not reach the update server. Check your internet connection." },
];

export function updaterErrorText(failure: unknown): string {
  const m =
    failure instanceof Error ? failure.message : typeof failure === "string" ? failure : failure == null ? "" : String(failure);
  const l = m.toLowerCase();
  const rule = RULES.find((r) => r.words.some((w) => l.includes(w)));
  if (rule) return rule.text;
  return m === "" ? "Could not check for updates." : m;
}

export type InstallProgress = { expected: number; received: number; progress: number; finished: boolean };

export const INSTALL_START: InstallProgress = { expected: 0, received: 0, progress: 0, finished: false };

export function applyDownloadEvent(state: InstallProgress, event: DownloadEvent): InstallProgress {
  switch (event.event) {
    case "Started":
      return { ...state, expected: event.data.contentLength ?? 0, progress: 0, finished: false };
    case "Progress": {
      const received = state.received + event.data.chunkLength;
      const progress =
        state.expected > 0 ? Math.min(100, Math.round((received / state.expected) * 100)) : state.progress;
      return { ...state, received, progress };
    }
    case "Finished":
      return { ...state, progress: 100, finished: true };
  }
}

export type UpdaterPhase = "idle" | "checking" | "available" | "downloading" | "installing" | "error";

export function isUpdaterModalOpen(phase: UpdaterPhase): boolean {
  return phase === "available" || phase === "downloading" || phase === "installing" || phase === "error";
}
