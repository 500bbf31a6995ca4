// What one look at the release list leads to, for the automatic check (quiet, and silent
// about the known version) and for a check the user asked for.
import type { AppVersion } from "../../service/records";
import { isNewerVersion, pickRelease } from "./version_compare";

export type ReleaseCheckKind = "automatic" | "requested";

export type ReleaseCheckOutcome =
  | { kind: "up-to-date"; remember: string | null; toast: string | null }
  | { kind: "quiet" }
  | { kind: "offer"; release: AppVersion };

export function latestVersionToast(installed: string | null): string {
  return installed ? `You're on the latest version (v${installed}).` : "You're on the latest version.";
}

export function evaluateReleases(
  list: readonly AppVersion[] | null | undefined,
  installed: string | null,
  known: string | null,
  kind: ReleaseCheckKind,
): ReleaseCheckOutcome {
  const toast = kind === "requested" ? latestVersionToast(installed) : null;
  const release = pickRelease(list);
  if (!release) return { kind: "up-to-date", remember: null, toast };
  if (!isNewerVersion(release.version, installed)) return { kind: "up-to-date", remember: release.version, toast };
  if (kind === "automatic" && known === release.version) return { kind: "quiet" };
  return { kind: "offer", release };
}
