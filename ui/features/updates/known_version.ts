// The last release the user dismissed or downloaded, or that was found not newer: the
// automatic check stays quiet about it.
export const KNOWN_APP_VERSION_KEY = "kobu-known-app-version";

export function readKnownVersion(): string | null {
  try {
    return window.localStorage.getItem(KNOWN_APP_VERSION_KEY);
  } catch {
    return null;
  }
}

export function writeKnownVersion(version: string): void {
  try {
    window.localStorage.setItem(KNOWN_APP_VERSION_KEY, version);
  } catch {
    // storage refused: the offer may simply come again
  }
}
