import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  SETTINGS_KEY,
  createAppSettingsStore,
  defaultAppSettings,
  readStoredSettings,
  type AppSettings,
} from "./app_settings_store";
import { readCredential, reloadCredentialCopy } from "./credential_store";

const record = (state: unknown, version?: unknown) => JSON.stringify({ state, version });

describe("readStoredSettings", () => {
  const cases: {
    name: string;
    raw: string | null;
    stored?: string | null;
    want: Partial<AppSettings>;
    rewrite: boolean;
    themeRemoved?: boolean;
    moved?: string;
  }[] = [
    { name: "first run keeps the defaults and writes nothing", raw: null, want: {}, rewrite: false },
    { name: "text that is not JSON keeps the defaults", raw: "{oops", want: {}, rewrite: false },
    {
      name: "version 3 takes the old single proxy switch for user requests",
      raw: record({ useSystemProxy: true }, 3),
      want: { useSystemProxyForRequests: true, useSystemProxyForApp: false },
      rewrite: true,
      themeRemoved: false,
    },
    {
      name: "version 3 prefers the explicit key over the old switch",
      raw: record({ useSystemProxy: true, useSystemProxyForRequests: false }, 3),
      want: { useSystemProxyForRequests: false },
      rewrite: true,
    },
    {
      name: "version 1 removes the legacy theme key",
      raw: record({ logTimezone: "Asia/Tehran" }, 1),
      want: { logTimezone: "Asia/Tehran" },
      rewrite: true,
      themeRemoved: true,
    },
    {
      name: "version 2 leaves the legacy theme key",
      raw: record({}, 2),
      want: {},
      rewrite: true,
      themeRemoved: false,
    },
    {
      name: "a migrated record always starts with the MCP panel off",
      raw: record({ mcpEnabled: true, customProxyUrl: "http://p:3128" }, 3),
      want: { mcpEnabled: false, customProxyUrl: "http://p:3128" },
      rewrite: true,
    },
    {
      name: "a null stored value counts as absent when migrating",
      raw: record({ logTimezone: null, useSystemProxyForApp: true }, 3),
      want: { logTimezone: "UTC", useSystemProxyForApp: true },
      rewrite: true,
    },
    {
      name: "version 4 lays its state over the defaults unchanged",
      raw: record({ logTimezone: "Asia/Tokyo" }, 4),
      want: { logTimezone: "Asia/Tokyo" },
      rewrite: false,
    },
    {
      name: "no numeric version is read like version 4",
      raw: record({ mcpEnabled: true }, "4"),
      want: { mcpEnabled: true },
      rewrite: false,
    },
    {
      name: "a password in web storage moves to the credential store",
      raw: record({ customProxyPassword: "s3cret" }, 4),
      want: { customProxyPassword: "s3cret" },
      rewrite: true,
      moved: "s3cret",
    },
    {
      name: "the credential store's password wins over an old web-storage copy",
      raw: record({ customProxyPassword: "old" }, 3),
      stored: "new",
      want: { customProxyPassword: "new" },
      rewrite: true,
    },
    {
      name: "a proxy URL with a password in it is stored without it",
      raw: record({ customProxyUrl: "socks5://bob:p%40ss@proxy.test:1080" }, 4),
      want: {
        customProxyUrl: "socks5://proxy.test:1080",
        customProxyUsername: "bob",
        customProxyPassword: "p@ss",
      },
      rewrite: true,
      moved: "p@ss",
    },
    {
      name: "a password typed with a bare @ in it leaves no part of it in the URL",
      raw: record({ customProxyUrl: "http://al:p@ss@proxy.test:3128/" }, 4),
      want: { customProxyUrl: "http://proxy.test:3128/", customProxyUsername: "al", customProxyPassword: "p@ss" },
      rewrite: true,
      moved: "p@ss",
    },
    {
      name: "a proxy URL with a user name only keeps it",
      raw: record({ customProxyUrl: "http://al@proxy.test:3128" }, 4),
      want: { customProxyUrl: "http://al@proxy.test:3128" },
      rewrite: false,
    },
  ];

  it.each(cases)("$name", ({ raw, stored, want, rewrite, themeRemoved, moved }) => {
    const removeTheme = vi.fn();
    const loaded = readStoredSettings(raw, stored ?? null, removeTheme);
    expect(loaded.settings).toEqual({ ...defaultAppSettings, ...want });
    expect(loaded.rewrite).toBe(rewrite);
    expect(loaded.movedPassword).toBe(moved);
    if (themeRemoved !== undefined) expect(removeTheme).toHaveBeenCalledTimes(themeRemoved ? 1 : 0);
  });

  it("ignores a failure to remove the legacy theme key", () => {
    const loaded = readStoredSettings(record({}, 1), null, () => {
      throw new Error("blocked");
    });
    expect(loaded.settings).toEqual(defaultAppSettings);
  });
});

describe("AppSettingsStore", () => {
  beforeEach(() => {
    localStorage.clear();
    sessionStorage.clear();
    reloadCredentialCopy();
  });
  afterEach(() => {
    localStorage.clear();
    sessionStorage.clear();
  });

  const persisted = () => JSON.parse(localStorage.getItem(SETTINGS_KEY) ?? "null");

  it("writes nothing on a first run until the first change, then the whole record", () => {
    const store = createAppSettingsStore();
    expect(localStorage.getItem(SETTINGS_KEY)).toBeNull();
    store.getState().setLogTimezone("Europe/London");
    expect(persisted()).toEqual({
      state: {
        useSystemProxyForRequests: false,
        useSystemProxyForApp: false,
        customProxyUrl: "",
        customProxyUsername: "",
        logTimezone: "Europe/London",
        mcpEnabled: false,
      },
      version: 4,
    });
  });

  it("rewrites a migrated record at once as version 4", () => {
    localStorage.setItem(SETTINGS_KEY, record({ useSystemProxy: true }, 3));
    createAppSettingsStore();
    expect(persisted().version).toBe(4);
    expect(persisted().state.useSystemProxyForRequests).toBe(true);
  });

  it("keeps the password out of web storage and in effect after the move", async () => {
    localStorage.setItem(SETTINGS_KEY, record({ customProxyPassword: "pw", customProxyUrl: "http://p:1" }, 4));
    const store = createAppSettingsStore();
    expect(localStorage.getItem(SETTINGS_KEY)).not.toContain("pw");
    expect(store.getState().customProxyPassword).toBe("pw");
    await vi.waitFor(() => expect(readCredential("customProxyPassword")).toBe("pw"));
  });

  it("applyCustomProxy sets all three in one change and an empty proxy clears them", () => {
    const store = createAppSettingsStore();
    const seen: string[] = [];
    store.subscribe((s) => seen.push(`${s.customProxyUrl}|${s.customProxyUsername}|${s.customProxyPassword}`));
    store.getState().applyCustomProxy({ url: "http://p:3128", username: "u", password: "x" });
    store.getState().applyCustomProxy({ url: "", username: "", password: "" });
    expect(seen).toEqual(["http://p:3128|u|x", "||"]);
    expect(readCredential("customProxyPassword")).toBeNull();
  });

  it.each([
    ["setCustomProxyUrl", (s: ReturnType<typeof createAppSettingsStore>) => s.getState().setCustomProxyUrl("http://al:pa@p.test:8080/")],
    [
      "applyCustomProxy",
      (s: ReturnType<typeof createAppSettingsStore>) =>
        s.getState().applyCustomProxy({ url: "http://al:pa@p.test:8080/", username: "", password: "" }),
    ],
  ])("%s moves a password typed into the URL to its own field", (_name, act) => {
    const store = createAppSettingsStore();
    act(store);
    const s = store.getState();
    expect([s.customProxyUrl, s.customProxyUsername, s.customProxyPassword]).toEqual(["http://p.test:8080/", "al", "pa"]);
    expect(localStorage.getItem(SETTINGS_KEY)).not.toContain("pa@");
    expect(readCredential("customProxyPassword")).toBe("pa");
  });
});
