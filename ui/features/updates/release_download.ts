// Where this platform's installer of a release lives, the name it is saved under and its
// download: into the Downloads folder through the back end inside the desktop shell, as
// a browser download otherwise. Only https installers are fetched: the user runs the
// file, so it must not travel in the clear.
import { Channel, downloadDir, invoke, join } from "../../shell/desktop";
import { clickDownloadLink } from "../../shell/files/download_link";
import { openExternal } from "../../shell/files/open_external";
import { sanitizeFileName } from "../../shell/files/file_name";
import { installerLoopbackHttp, serviceApiBaseUrl } from "../../shell/build_settings";
import { isDesktop } from "../../request/send_bridge";
import type { AppVersion } from "../../service/records";

export type Platform = "windows" | "mac" | "linux";
export type DownloadProgress = { loaded: number; total: number; percent: number };

export const INSTALLER_FALLBACK_NAME = "kobu-setup";
/** Used when the service API base URL cannot be parsed. */
export const FALLBACK_SERVICE_ORIGIN = "https://api.kobu.invalid";
export const INSECURE_INSTALLER_URL = "The installer must be downloaded over a secure (https) connection.";

const PLATFORM_KEYS: Record<Platform, string[]> = {
  windows: ["windows_url", "windowsUrl"],
  mac: ["mac_url", "macos_url", "macUrl"],
  linux: ["linux_url", "linuxUrl"],
};

type NavigatorLike = { userAgent?: string; platform?: string };

export function detectPlatform(nav: NavigatorLike | undefined = globalThis.navigator): Platform {
  if (!nav) return "linux";
  const agent = (nav.userAgent ?? "").toLowerCase();
  const platform = (nav.platform ?? "").toLowerCase();
  if (agent.includes("win") || platform.includes("win")) return "windows";
  if (agent.includes("mac") || platform.includes("mac")) return "mac";
  return "linux";
}

function serviceOrigin(apiBaseUrl: string): string {
  try {
    return new URL(apiBaseUrl.replace(/\/$/, "")).origin;
  } catch {
    return FALLBACK_SERVICE_ORIGIN;
  }
}

export function releaseDownloadUrl(release: AppVersion, platform: Platform, apiBaseUrl = serviceApiBaseUrl): string {
  const raw = PLATFORM_KEYS[platform]
    .map((key) => release[key])
    .find((value): value is string => typeof value === "string" && value.trim() !== "");
  if (!raw) return "";
  const url = raw.trim();
  if (/^https?:\/\//i.test(url)) return url;
  const origin = serviceOrigin(apiBaseUrl);
  return url.startsWith("/") ? `${origin}${url}` : `${origin}/${url}`;
}

/** The URL's last path segment, decoded and made a single plain file name. */
export function installerFileName(url: string): string {
  let segment: string;
  try {
    const path = new URL(url).pathname;
    segment = decodeURIComponent(path.slice(path.lastIndexOf("/") + 1));
  } catch {
    return INSTALLER_FALLBACK_NAME;
  }
  const name = sanitizeFileName(segment, INSTALLER_FALLBACK_NAME);
  // A leading dot would hide the file in the Downloads folder.
  return name.startsWith(".") ? INSTALLER_FALLBACK_NAME : name;
}

const isLoopbackHost = (host: string) => host === "localhost" || host === "[::1]" || /^127(\.\d{1,3}){3}$/.test(host);

/** https only; a test build also takes plain http from this machine. */
export function isSecureInstallerUrl(url: string, allowLoopbackHttp = installerLoopbackHttp): boolean {
  try {
    const parsed = new URL(url);
    if (parsed.protocol === "https:") return true;
    return allowLoopbackHttp && parsed.protocol === "http:" && isLoopbackHost(parsed.hostname);
  } catch {
    return false;
  }
}

const messageOf = (failure: unknown): string =>
  failure instanceof Error ? failure.message : typeof failure === "string" ? failure : String(failure);

async function downloadInDesktop(url: string, onProgress: (p: DownloadProgress) => void): Promise<string> {
  try {
    const path = await join(await downloadDir(), installerFileName(url));
    const channel = new Channel<DownloadProgress>();
    channel.onmessage = (message) => onProgress(message);
    await invoke("download_release", { url, destPath: path, onProgress: channel });
    return path;
  } catch (failure) {
    const m = messageOf(failure);
    throw new Error(m.includes("Download failed") ? m : `Could not download from update server. ${m}`);
  }
}

async function downloadInBrowser(url: string, onProgress: (p: DownloadProgress) => void): Promise<null> {
  onProgress({ loaded: 0, total: 0, percent: 0 });
  const response = await fetch(url);
  if (!response.ok) throw new Error(`Download failed (${response.status})`);
  const total = Number(response.headers.get("content-length") ?? 0) || 0;
  if (!response.body) {
    await openExternal(url);
    return null;
  }
  const reader = response.body.getReader();
  const chunks: Uint8Array[] = [];
  let loaded = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    loaded += value.length;
    const percent = total > 0 ? Math.min(100, Math.round((loaded / total) * 100)) : 0;
    onProgress({ loaded, total, percent });
  }
  const objectUrl = URL.createObjectURL(new Blob(chunks as BlobPart[]));
  try {
    clickDownloadLink(installerFileName(url), objectUrl);
  } finally {
    URL.revokeObjectURL(objectUrl);
  }
  onProgress({ loaded, total: loaded, percent: 100 });
  return null;
}

/** The saved path inside the desktop shell, null in a browser. */
export async function downloadInstaller(url: string, onProgress: (p: DownloadProgress) => void): Promise<string | null> {
  const trimmed = url.trim();
  if (trimmed === "") throw new Error("No download URL");
  if (!isSecureInstallerUrl(trimmed)) throw new Error(INSECURE_INSTALLER_URL);
  return isDesktop() ? downloadInDesktop(trimmed, onProgress) : downloadInBrowser(trimmed, onProgress);
}
