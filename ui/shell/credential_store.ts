// The two secrets the front end keeps between runs (the member session and the custom
// proxy password). Reads are synchronous, from a copy taken when this module loads;
// writes update the copy at once and go through to the platform credential store.
// Inside the desktop shell that is the system keyring; in a plain browser, which has
// none, the copy lives in session storage (gone with the browser session).

// Only modules that need nothing beyond ./desktop/ipc: the settings store reads this
// copy as it loads, and the send bridge imports that store.
import { deleteCredential as deleteStored, setCredential, type CredentialName } from "./desktop/credentials";
import { credentialSnapshot } from "./desktop/ipc";

export type { CredentialName };

const NAMES: CredentialName[] = ["memberSession", "customProxyPassword"];
const BROWSER_PREFIX = "kobu-credential:";

function desktopBridgePresent(): boolean {
  return typeof window !== "undefined" && window.__KOBU_IPC__ !== undefined;
}

function browserStorage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.sessionStorage;
  } catch {
    return null;
  }
}

const copy = new Map<CredentialName, string>();

function loadCopy(): void {
  copy.clear();
  if (desktopBridgePresent()) {
    const snapshot = credentialSnapshot();
    for (const name of NAMES) {
      const value = snapshot[name];
      if (typeof value === "string") copy.set(name, value);
    }
    return;
  }
  const storage = browserStorage();
  for (const name of NAMES) {
    try {
      const value = storage?.getItem(BROWSER_PREFIX + name);
      if (typeof value === "string") copy.set(name, value);
    } catch {
      // unreadable storage counts as an empty store
    }
  }
}
loadCopy();

async function persist(name: CredentialName, value: string | null): Promise<void> {
  if (desktopBridgePresent()) {
    if (value === null) await deleteStored(name);
    else await setCredential(name, value);
    return;
  }
  const storage = browserStorage();
  if (!storage) throw new Error("Credential storage unavailable");
  if (value === null) storage.removeItem(BROWSER_PREFIX + name);
  else storage.setItem(BROWSER_PREFIX + name, value);
}

/** The stored value, or null when there is no entry. */
export function readCredential(name: CredentialName): string | null {
  return copy.get(name) ?? null;
}

export function hasCredential(name: CredentialName): boolean {
  return copy.has(name);
}

/**
 * Stores a value. The copy changes at once; when the platform store refuses, the copy
 * goes back to what it held and the promise rejects.
 */
export async function writeCredential(name: CredentialName, value: string): Promise<void> {
  const before = copy.get(name);
  copy.set(name, value);
  try {
    await persist(name, value);
  } catch (failure) {
    if (copy.get(name) === value) {
      if (before === undefined) copy.delete(name);
      else copy.set(name, before);
    }
    throw failure;
  }
}

/** Removes the entry; the copy forgets it at once even when the platform store fails. */
export async function deleteCredential(name: CredentialName): Promise<void> {
  copy.delete(name);
  await persist(name, null);
}

/** Re-reads the copy from its source (tests and a fresh page only). */
export function reloadCredentialCopy(): void {
  loadCopy();
}
