// The steps the updater dialog shows while the self-updater works.
import type { UpdaterPhase } from "./updater_rules";

export type UpdateStepState = "done" | "active" | "waiting";
export const UPDATE_STEPS = ["Verified", "Downloading", "Installing", "Restart"] as const;

export function updateStepStates(phase: UpdaterPhase): UpdateStepState[] {
  if (phase === "downloading") return ["done", "active", "waiting", "waiting"];
  if (phase === "installing") return ["done", "done", "active", "waiting"];
  return ["waiting", "waiting", "waiting", "waiting"];
}

/** The part of a path after its last "/" or "\". */
export function fileNameOfPath(path: string): string {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
}
