import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  clearSession,
  endSession,
  hasSessionToken,
  hasStoredSession,
  logout,
  navigation,
  onSessionChange,
  releaseSessionLatch,
  saveSessionToken,
  sessionToken,
} from "./session";
import { SessionExpiredStore } from "./session_expired_store";
import { queryClient } from "./query_client";
import { reloadCredentialCopy } from "../shell/credential_store";

const ENTRY = "kobu-credential:memberSession";

beforeEach(() => {
  sessionStorage.clear();
  reloadCredentialCopy();
  releaseSessionLatch();
  window.history.replaceState(null, "", "/");
});
afterEach(() => {
  delete window.__KOBU_IPC__;
  vi.restoreAllMocks();
  reloadCredentialCopy();
});

describe("reading the token", () => {
  it.each<[string, string | null, string | null, boolean]>([
    ["no entry", null, null, false],
    ["a usable token, trimmed", JSON.stringify({ member_token: " abc " }), "abc", true],
    ["unparsable JSON", "{", null, true],
    ["a token that is not a string", JSON.stringify({ member_token: 5 }), null, true],
    ["a blank token", JSON.stringify({ member_token: "   " }), null, true],
  ])("%s", (_name, raw, token, stored) => {
    if (raw !== null) sessionStorage.setItem(ENTRY, raw);
    reloadCredentialCopy();
    expect(sessionToken()).toBe(token);
    expect(hasSessionToken()).toBe(token !== null);
    expect(hasStoredSession()).toBe(stored);
  });
});

describe("saving a token", () => {
  it("stores it trimmed and tells the listeners", async () => {
    const heard = vi.fn();
    const off = onSessionChange(heard);
    expect(await saveSessionToken("  t-1 ")).toBe(true);
    off();
    expect(sessionToken()).toBe("t-1");
    expect(JSON.parse(sessionStorage.getItem(ENTRY)!)).toEqual({ member_token: "t-1" });
    expect(heard).toHaveBeenCalledTimes(1);
  });

  it("refuses a blank token and keeps the earlier session", async () => {
    await saveSessionToken("first");
    const heard = vi.fn();
    const off = onSessionChange(heard);
    expect(await saveSessionToken("   ")).toBe(false);
    off();
    expect(sessionToken()).toBe("first");
    expect(heard).not.toHaveBeenCalled();
  });

  it("answers false, keeps nothing and tells nobody when the credential store refuses", async () => {
    window.__KOBU_IPC__ = {
      invoke: vi.fn(async (cmd: string) => {
        if (cmd === "credentials.set") throw "No Secret Service";
        return null;
      }),
      channel: () => ({ id: 0, ref: "", onmessage: null }),
      listen: () => () => {},
      credentials: { memberSession: null, customProxyPassword: null },
    };
    reloadCredentialCopy();
    const heard = vi.fn();
    const off = onSessionChange(heard);
    expect(await saveSessionToken("tok")).toBe(false);
    off();
    expect(hasStoredSession()).toBe(false);
    expect(heard).not.toHaveBeenCalled();
  });
});

describe("ending the session", () => {
  it("expires every cookie for no domain, the host and the dot-prefixed host", () => {
    document.cookie = "a=1";
    document.cookie = "b c=2";
    const writes: string[] = [];
    const descriptor = Object.getOwnPropertyDescriptor(Document.prototype, "cookie")!;
    vi.spyOn(document, "cookie", "set").mockImplementation((value: string) => {
      writes.push(value);
      descriptor.set!.call(document, value);
    });
    clearSession();
    const host = window.location.hostname;
    const expired = "=;expires=Thu, 01 Jan 1970 00:00:00 GMT";
    expect(writes).toEqual([
      `a${expired};path=/`,
      `a${expired};path=/;domain=${host}`,
      `a${expired};path=/;domain=.${host}`,
      `b%20c${expired};path=/`,
      `b%20c${expired};path=/;domain=${host}`,
      `b%20c${expired};path=/;domain=.${host}`,
    ]);
  });

  it("logout on the workspace screen clears everything and loads the sign-in page", async () => {
    await saveSessionToken("tok");
    queryClient.setQueryData(["workspaces"], [1]);
    const replace = vi.spyOn(navigation, "replace").mockImplementation(() => {});
    await expect(logout()).resolves.toEqual({ status: true });
    expect(replace).toHaveBeenCalledWith("/login");
    expect(hasStoredSession()).toBe(false);
    expect(queryClient.getQueryData(["workspaces"])).toBeUndefined();
    expect(SessionExpiredStore.getState().isOpen).toBe(false);
  });

  it("logout on the sign-in page does not navigate", async () => {
    window.history.replaceState(null, "", "/login");
    const replace = vi.spyOn(navigation, "replace").mockImplementation(() => {});
    await logout();
    expect(replace).not.toHaveBeenCalled();
  });

  it("skipRedirect releases the latch so a later refusal acts again", () => {
    const cleared = vi.spyOn(queryClient, "clear");
    endSession({ skipRedirect: true });
    endSession();
    expect(cleared).toHaveBeenCalledTimes(2);
    expect(SessionExpiredStore.getState().isOpen).toBe(true);
  });
});
