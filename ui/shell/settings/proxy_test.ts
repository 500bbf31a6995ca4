// The live test of a custom proxy: one GET of the test page through it, read as a
// verdict the form can show. It never rejects.
import { invoke } from "../desktop/ipc";
import { isDesktop } from "../../request/send_bridge";
import type { HttpResponseInfo } from "../../request/send_bridge";
import { proxyTestUrl } from "../build_settings";

export type ProxyTestResult = { ok: boolean; reason?: "invalid" | "auth" | "unreachable"; message: string };
export type ProxyInput = { url: string; username: string; password: string };

export const AUTH_FAILED_MESSAGE = "Proxy authentication failed. Check username and password.";
export const DESKTOP_ONLY_MESSAGE = "Proxy test is only available in the desktop app.";

export function testHostOf(url: string): string {
  try {
    return new URL(url).hostname;
  } catch {
    return url;
  }
}

const AUTH_WORDS = ["407", "proxy authentication", "authentication required", "authentication failed"];
const INVALID_WORDS = ["invalid custom proxy", "unsupported proxy scheme", "missing a host", "custom proxy url"];
// What a proxy answers when it cannot reach the target itself.
const GATEWAY_FAILURES = new Set([502, 503, 504]);

export function isAuthFailure(status: number | null, text: string): boolean {
  if (status === 407) return true;
  const lower = text.toLowerCase();
  return AUTH_WORDS.some((word) => lower.includes(word));
}

/** The verdict on an answer that came back through the proxy. */
export function verdictOfAnswer(info: Pick<HttpResponseInfo, "status" | "statusText">, host: string): ProxyTestResult {
  const statusText = typeof info.statusText === "string" ? info.statusText : "";
  if (isAuthFailure(info.status, statusText)) return { ok: false, reason: "auth", message: AUTH_FAILED_MESSAGE };
  if (info.status === 0) return { ok: false, reason: "unreachable", message: `No response from ${host} through this proxy.` };
  if (GATEWAY_FAILURES.has(info.status)) {
    const shown = statusText.trim() ? `${info.status} ${statusText.trim()}` : String(info.status);
    return { ok: false, reason: "unreachable", message: `The proxy could not reach ${host} (HTTP ${shown}).` };
  }
  return { ok: true, message: `Connected. ${host} responded with HTTP ${info.status}.` };
}

export function rejectionText(failure: unknown): string {
  if (typeof failure === "string" && failure.trim() !== "") return failure;
  if (failure instanceof Error && failure.message.trim() !== "") return failure.message;
  return String(failure);
}

/** The verdict on a refused send. */
export function verdictOfRejection(failure: unknown, host: string): ProxyTestResult {
  const message = rejectionText(failure);
  if (isAuthFailure(null, message)) return { ok: false, reason: "auth", message: AUTH_FAILED_MESSAGE };
  const lower = message.toLowerCase();
  if (INVALID_WORDS.some((word) => lower.includes(word))) return { ok: false, reason: "invalid", message };
  return { ok: false, reason: "unreachable", message: `Could not reach ${host} through this proxy. ${message}` };
}

const orNull = (value: string) => (value === "" ? null : value);

export function proxyTestArgs(input: ProxyInput, requestId: string, url = proxyTestUrl): Record<string, unknown> {
  return {
    requestId,
    method: "GET",
    url,
    headers: {},
    body: null,
    multipartParts: null,
    useSystemProxy: false,
    customProxyUrl: orNull(input.url.trim()),
    customProxyUsername: orNull(input.username.trim()),
    customProxyPassword: input.password ? input.password : null,
    logRequest: false,
  };
}

export async function testCustomProxy(input: ProxyInput): Promise<ProxyTestResult> {
  if (!isDesktop()) return { ok: false, reason: "invalid", message: DESKTOP_ONLY_MESSAGE };
  const host = testHostOf(proxyTestUrl);
  try {
    const info = await invoke<HttpResponseInfo>("send_http_request", proxyTestArgs(input, crypto.randomUUID()));
    return verdictOfAnswer(info, host);
  } catch (failure) {
    return verdictOfRejection(failure, host);
  }
}
