// Per-device preferences, kept in web storage under "kobu-app-settings" (version 4);
// the custom proxy password lives in the credential store instead.

import { createStore, useStore } from "zustand";
import { deleteCredential, readCredential, writeCredential } from "./credential_store";
import { splitProxyCredentials } from "./proxy_credentials";

export type AppSettings = {
  useSystemProxyForRequests: boolean;
  useSystemProxyForApp: boolean;
  customProxyUrl: string;
  customProxyUsername: string;
  customProxyPassword: string;
  logTimezone: string;
  mcpEnabled: boolean;
};

export type AppSettingsActions = {
  setUseSystemProxyForRequests(value: boolean): void;
  setUseSystemProxyForApp(value: boolean): void;
  setCustomProxyUrl(value: string): void;
  setCustomProxyUsername(value: string): void;
  setCustomProxyPassword(value: string): void;
  applyCustomProxy(proxy: { url: string; username: string; password: string }): void;
  setLogTimezone(value: string): void;
  setMcpEnabled(value: boolean): void;
};

export const SETTINGS_KEY = "kobu-app-settings";
export const SETTINGS_VERSION = 4;
const LEGACY_THEME_KEY = "kobu-color-theme";
const PASSWORD_ENTRY = "customProxyPassword";

export const defaultAppSettings: AppSettings = {
  useSystemProxyForRequests: false,
  useSystemProxyForApp: false,
  customProxyUrl: "",
  customProxyUsername: "",
  customProxyPassword: "",
  logTimezone: "UTC",
  mcpEnabled: false,
};

type StoredState = Record<string, unknown>;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function present(value: unknown): boolean {
  return value !== undefined && value !== null;
}

/** Brings the state of a record written by an older version up to date. */
export function migrateSettings(
  stored: unknown,
  version: number,
  removeLegacyTheme: () => void,
): StoredState {
  const state = isRecord(stored) ? stored : {};
  if (version < 2) {
    try {
      removeLegacyTheme();
    } catch {
      // the legacy key is only tidied away
    }
  }
  const result: StoredState = { ...defaultAppSettings };
  result.useSystemProxyForRequests = present(state.useSystemProxyForRequests)
    ? state.useSystemProxyForRequests
    : present(state.useSystemProxy)
      ? state.useSystemProxy
      : false;
  for (const key of [
    "useSystemProxyForApp",
    "customProxyUrl",
    "customProxyUsername",
    "customProxyPassword",
    "logTimezone",
  ] as const) {
    if (present(state[key])) result[key] = state[key];
  }
  result.mcpEnabled = false;
  return result;
}

export type LoadedSettings = {
  settings: AppSettings;
  /** The persisted form must be written back at once (migrated or scrubbed). */
  rewrite: boolean;
  /** A password found outside the credential store, to be moved into it. */
  movedPassword?: string;
};

/** Reads the stored record (text or null) over the defaults. Pure. */
export function readStoredSettings(
  raw: string | null,
  storedPassword: string | null,
  removeLegacyTheme: () => void,
): LoadedSettings {
  let state: StoredState = {};
  let rewrite = false;
  if (raw !== null) {
    let record: unknown;
    try {
      record = JSON.parse(raw);
    } catch {
      record = undefined;
    }
    if (isRecord(record)) {
      const version = record.version;
      if (typeof version === "number" && version !== SETTINGS_VERSION) {
        state = migrateSettings(record.state, version, removeLegacyTheme);
        rewrite = true;
      } else if (isRecord(record.state)) {
        state = { ...record.state };
      }
    }
  }
  let movedPassword: string | undefined;
  if ("customProxyPassword" in state) {
    const legacy = state.customProxyPassword;
    delete state.customProxyPassword;
    rewrite = true;
    // An entry already in the credential store is the newer one and wins.
    if (storedPassword === null && typeof legacy === "string" && legacy !== "") {
      movedPassword = legacy;
    }
  }
  const settings = { ...defaultAppSettings, ...state } as AppSettings;
  settings.customProxyPassword = movedPassword ?? storedPassword ?? "";
  if (typeof settings.customProxyUrl === "string") {
    const split = splitProxyCredentials(settings.customProxyUrl);
    if (split.password !== undefined) {
      settings.customProxyUrl = split.url;
      if (split.username) settings.customProxyUsername = split.username;
      settings.customProxyPassword = split.password;
      movedPassword = split.password;
      rewrite = true;
    }
  }
  return { settings, rewrite, movedPassword };
}

/** The web-storage form: every value but the password, and the version. */
export function persistedForm(settings: AppSettings): string {
  return JSON.stringify({
    state: {
      useSystemProxyForRequests: settings.useSystemProxyForRequests,
      useSystemProxyForApp: settings.useSystemProxyForApp,
      customProxyUrl: settings.customProxyUrl,
      customProxyUsername: settings.customProxyUsername,
      logTimezone: settings.logTimezone,
      mcpEnabled: settings.mcpEnabled,
    },
    version: SETTINGS_VERSION,
  });
}

function storage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

function writeRecord(settings: AppSettings): void {
  try {
    storage()?.setItem(SETTINGS_KEY, persistedForm(settings));
  } catch {
    // a full or blocked storage keeps the values for this run only
  }
}

function writePassword(password: string): void {
  const done = password === "" ? deleteCredential(PASSWORD_ENTRY) : writeCredential(PASSWORD_ENTRY, password);
  done.catch((failure) => console.warn("Could not store the custom proxy password", failure));
}

function readRaw(): string | null {
  try {
    return storage()?.getItem(SETTINGS_KEY) ?? null;
  } catch {
    return null;
  }
}

/** Applies a proxy address, moving any credentials written into it to their own fields. */
function withProxyUrl(settings: AppSettings, url: string): Partial<AppSettings> {
  const split = splitProxyCredentials(url);
  if (split.password === undefined) return { customProxyUrl: url };
  const change: Partial<AppSettings> = { customProxyUrl: split.url, customProxyPassword: split.password };
  if (split.username) change.customProxyUsername = split.username;
  else change.customProxyUsername = settings.customProxyUsername;
  return change;
}

export type AppSettingsState = AppSettings & AppSettingsActions;

export function createAppSettingsStore() {
  const loaded = readStoredSettings(readRaw(), readCredential(PASSWORD_ENTRY), () =>
    storage()?.removeItem(LEGACY_THEME_KEY),
  );
  if (loaded.rewrite) writeRecord(loaded.settings);
  if (loaded.movedPassword !== undefined) writePassword(loaded.movedPassword);

  return createStore<AppSettingsState>()((set, get) => {
    const change = (patch: Partial<AppSettings>) => {
      const before = get().customProxyPassword;
      set(patch);
      const after = get();
      writeRecord(after);
      if (after.customProxyPassword !== before) writePassword(after.customProxyPassword);
    };
    return {
      ...loaded.settings,
      setUseSystemProxyForRequests: (value) => change({ useSystemProxyForRequests: value }),
      setUseSystemProxyForApp: (value) => change({ useSystemProxyForApp: value }),
      setCustomProxyUrl: (value) => change(withProxyUrl(get(), value)),
      setCustomProxyUsername: (value) => change({ customProxyUsername: value }),
      setCustomProxyPassword: (value) => change({ customProxyPassword: value }),
      applyCustomProxy: ({ url, username, password }) => {
        const split = splitProxyCredentials(url);
        if (split.password === undefined) {
          change({ customProxyUrl: url, customProxyUsername: username, customProxyPassword: password });
        } else {
          change({
            customProxyUrl: split.url,
            customProxyUsername: username || split.username || "",
            customProxyPassword: split.password,
          });
        }
      },
      setLogTimezone: (value) => change({ logTimezone: value }),
      setMcpEnabled: (value) => change({ mcpEnabled: value }),
    };
  });
}

export const AppSettingsStore = createAppSettingsStore();

/** Subscribes a component to one value (or a derived one) of the settings. */
export function useAppSettings<T>(select: (state: AppSettingsState) => T): T {
  return useStore(AppSettingsStore, select);
}

/** The current values, read now; what every send takes its proxy settings from. */
export function settingsSnapshot(): AppSettings {
  const s = AppSettingsStore.getState();
  return {
    useSystemProxyForRequests: s.useSystemProxyForRequests,
    useSystemProxyForApp: s.useSystemProxyForApp,
    customProxyUrl: s.customProxyUrl,
    customProxyUsername: s.customProxyUsername,
    customProxyPassword: s.customProxyPassword,
    logTimezone: s.logTimezone,
    mcpEnabled: s.mcpEnabled,
  };
}
