// The signed-in member's bearer token and the once-only end of a session.

import { useSyncExternalStore } from "react";
import { deleteCredential, hasCredential, readCredential, writeCredential } from "../shell/credential_store";
import { queryClient } from "./query_client";
import { SessionExpiredStore } from "./session_expired_store";

const ENTRY = "memberSession";

export type EndSessionOptions = { reason?: "unauthorized" | "manual"; skipRedirect?: boolean };

const listeners = new Set<() => void>();
let latched = false;

// Live sync registers its teardown here (it stops the client and sets its status to
// "unconfigured"); the session does not depend on the live-sync modules.
let realtimeTeardown: (() => void) | null = null;

export function setRealtimeTeardown(teardown: (() => void) | null): void {
  realtimeTeardown = teardown;
}

function notify(): void {
  for (const listener of [...listeners]) {
    try {
      listener();
    } catch (failure) {
      console.error(failure);
    }
  }
}

/** Adds a session listener; returns the function that removes it. */
export function onSessionChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** The trimmed token, or null when none is usable. */
export function sessionToken(): string | null {
  const raw = readCredential(ENTRY);
  if (raw === null) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    return null;
  }
  const token = typeof parsed === "object" && parsed !== null ? (parsed as { member_token?: unknown }).member_token : undefined;
  if (typeof token !== "string") return null;
  const trimmed = token.trim();
  return trimmed === "" ? null : trimmed;
}

export function hasSessionToken(): boolean {
  return sessionToken() !== null;
}

/** Whether the entry exists at all; its content is not examined. */
export function hasStoredSession(): boolean {
  return hasCredential(ENTRY);
}

export function useHasSessionToken(): boolean {
  return useSyncExternalStore(onSessionChange, hasSessionToken, hasSessionToken);
}

/**
 * Stores a token. Resolves true once the platform store holds it and it reads back
 * unchanged; false for a blank token or a store that refused.
 */
export async function saveSessionToken(token: string): Promise<boolean> {
  const trimmed = typeof token === "string" ? token.trim() : "";
  if (trimmed === "") return false;
  try {
    await writeCredential(ENTRY, JSON.stringify({ member_token: trimmed }));
  } catch {
    return false;
  }
  if (sessionToken() !== trimmed) return false;
  latched = false;
  SessionExpiredStore.getState().close();
  notify();
  return true;
}

function expireCookies(): void {
  if (typeof document === "undefined") return;
  const host = typeof window !== "undefined" ? window.location.hostname : "";
  for (const piece of document.cookie.split(";")) {
    const eq = piece.indexOf("=");
    const name = (eq < 0 ? piece : piece.slice(0, eq)).trim();
    if (name === "") continue;
    const expired = `${encodeURIComponent(name)}=;expires=Thu, 01 Jan 1970 00:00:00 GMT`;
    document.cookie = `${expired};path=/`;
    if (host) {
      document.cookie = `${expired};path=/;domain=${host}`;
      document.cookie = `${expired};path=/;domain=.${host}`;
    }
  }
}

export function clearSession(): void {
  deleteCredential(ENTRY).catch((failure) => console.warn("Could not remove the stored session", failure));
  expireCookies();
  try {
    realtimeTeardown?.();
  } catch (failure) {
    console.error(failure);
  }
  notify();
}

export function releaseSessionLatch(): void {
  latched = false;
  SessionExpiredStore.getState().close();
}

function currentPath(): string {
  return typeof window === "undefined" ? "" : window.location.pathname;
}

/** Replaced in tests; a full page load of the sign-in route. */
export const navigation = {
  replace(path: string): void {
    window.location.replace(path);
  },
};

export function endSession(options: EndSessionOptions = {}): void {
  if (latched) return;
  latched = true;
  const reason = options.reason ?? "unauthorized";
  const onSignIn = currentPath().startsWith("/login");
  if (reason === "unauthorized" && !options.skipRedirect && !onSignIn) SessionExpiredStore.getState().open();
  clearSession();
  queryClient.clear();
  if (reason === "manual" && !options.skipRedirect && !onSignIn) {
    navigation.replace("/login");
    return;
  }
  if (options.skipRedirect || onSignIn) latched = false;
}

export async function logout(): Promise<{ status: true }> {
  endSession({ reason: "manual" });
  return { status: true };
}
