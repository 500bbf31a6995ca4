import { afterEach, describe, expect, it } from "vitest";
import { deleteCredential, readCredential, reloadCredentialCopy, writeCredential } from "./credential_store";

type Call = [string, Record<string, unknown> | undefined];

function desktop(snapshot: { memberSession: string | null; customProxyPassword: string | null }, refuse = false) {
  const calls: Call[] = [];
  window.__KOBU_IPC__ = {
    invoke: async (cmd: string, args?: Record<string, unknown>) => {
      calls.push([cmd, args]);
      if (refuse) throw "Secret Service unavailable";
      return null;
    },
    channel: () => ({ id: 0, ref: "", onmessage: null }),
    listen: () => () => {},
    credentials: snapshot,
  };
  reloadCredentialCopy();
  return calls;
}

afterEach(() => {
  delete window.__KOBU_IPC__;
  sessionStorage.clear();
  reloadCredentialCopy();
});

describe("credential store", () => {
  it("reads the desktop snapshot and writes through the shell's credential operations", async () => {
    const calls = desktop({ memberSession: '{"member_token":"t"}', customProxyPassword: null });
    expect(readCredential("memberSession")).toBe('{"member_token":"t"}');
    expect(readCredential("customProxyPassword")).toBeNull();
    await writeCredential("customProxyPassword", "pw");
    await deleteCredential("memberSession");
    expect(calls).toEqual([
      ["credentials.set", { name: "customProxyPassword", value: "pw" }],
      ["credentials.delete", { name: "memberSession" }],
    ]);
    expect(readCredential("customProxyPassword")).toBe("pw");
    expect(readCredential("memberSession")).toBeNull();
    expect(sessionStorage.length).toBe(0);
  });

  it("puts the copy back when the platform store refuses a write", async () => {
    desktop({ memberSession: "old", customProxyPassword: null }, true);
    await expect(writeCredential("memberSession", "new")).rejects.toBe("Secret Service unavailable");
    expect(readCredential("memberSession")).toBe("old");
  });

  it("keeps a plain browser's copy in session storage", async () => {
    await writeCredential("memberSession", "s");
    expect(sessionStorage.getItem("kobu-credential:memberSession")).toBe("s");
    expect(localStorage.getItem("kobu-credential:memberSession")).toBeNull();
    reloadCredentialCopy();
    expect(readCredential("memberSession")).toBe("s");
  });
});
