// Release versions compared as semantic versions: a leading "v" is ignored, numeric parts
// compare as numbers (1.0.10 above 1.0.9) and a pre-release sits below its release
// ("1.0.0-beta" is older than "1.0.0"). Parts that are not plain numbers fall back to a
// numeric-aware text comparison that ignores letter case and accents.
import type { AppVersion } from "../../service/records";

type ParsedVersion = { core: string[]; pre: string[] };

function parse(text: string): ParsedVersion {
  const bare = text.trim().replace(/^v(?=\d)/i, "");
  const noBuild = bare.split("+", 1)[0];
  const dash = noBuild.indexOf("-");
  const core = dash < 0 ? noBuild : noBuild.slice(0, dash);
  const pre = dash < 0 ? "" : noBuild.slice(dash + 1);
  return { core: core.split("."), pre: pre === "" ? [] : pre.split(".") };
}

const isNumber = (part: string) => /^\d+$/.test(part);

function compareText(a: string, b: string): number {
  return Math.sign(a.localeCompare(b, undefined, { numeric: true, sensitivity: "base" }));
}

function compareNumbers(a: string, b: string): number {
  const x = BigInt(a);
  const y = BigInt(b);
  return x === y ? 0 : x > y ? 1 : -1;
}

function compareCorePart(a: string, b: string): number {
  if (isNumber(a) && isNumber(b)) return compareNumbers(a, b);
  return compareText(a, b);
}

function comparePrePart(a: string, b: string): number {
  const an = isNumber(a);
  const bn = isNumber(b);
  if (an && bn) return compareNumbers(a, b);
  if (an !== bn) return an ? -1 : 1;
  return compareText(a, b);
}

/** -1, 0 or 1 as `a` is older than, equal to or newer than `b`. */
export function compareVersions(a: string, b: string): number {
  const x = parse(a);
  const y = parse(b);
  const length = Math.max(x.core.length, y.core.length);
  for (let i = 0; i < length; i += 1) {
    const order = compareCorePart(x.core[i] ?? "0", y.core[i] ?? "0");
    if (order !== 0) return order;
  }
  if (x.pre.length === 0 || y.pre.length === 0) {
    if (x.pre.length === y.pre.length) return 0;
    return x.pre.length === 0 ? 1 : -1;
  }
  const preLength = Math.max(x.pre.length, y.pre.length);
  for (let i = 0; i < preLength; i += 1) {
    if (x.pre[i] === undefined) return -1;
    if (y.pre[i] === undefined) return 1;
    const order = comparePrePart(x.pre[i], y.pre[i]);
    if (order !== 0) return order;
  }
  return 0;
}

/** True when `candidate` is newer than `installed`; no installed version counts as older. */
export function isNewerVersion(candidate: string | null | undefined, installed: string | null | undefined): boolean {
  if (!candidate || candidate.trim() === "") return false;
  if (!installed || installed.trim() === "") return true;
  return compareVersions(candidate, installed) > 0;
}

const hasVersion = (release: AppVersion | null | undefined) =>
  typeof release === "object" && release !== null && typeof release.version === "string" && release.version.trim() !== "";

/** The release marked "latest", else the highest version (the earlier one among equals). */
export function pickRelease(list: readonly AppVersion[] | null | undefined): AppVersion | undefined {
  // An entry without a version cannot be compared or offered, so it is passed over.
  const usable = (list ?? []).filter(hasVersion);
  if (usable.length === 0) return undefined;
  const latest = usable.find((release) => release.status === "latest");
  if (latest) return latest;
  return usable.reduce((best, release) => (compareVersions(release.version, best.version) > 0 ? release : best));
}
