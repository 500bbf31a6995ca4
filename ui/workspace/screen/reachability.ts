// The load-error page's connection test: a HEAD to the service base URL with the page's
// own HTTP (no-cors: an opaque answer still proves the server answered). Any HTTP answer proves the server is there (a 404 or 405 to HEAD included);
// only a transport failure or the time limit counts as unreachable.
import { isAxiosError } from "axios";
import { serviceApiBaseUrl } from "../../shell/build_settings";

export type ReachabilityState = "idle" | "checking" | "connected" | "failed";

export const REACHABILITY_TIMEOUT_MS = 8000;

export async function testApiReachability(
  baseUrl: string = serviceApiBaseUrl,
  timeoutMs: number = REACHABILITY_TIMEOUT_MS,
  fetchImpl: typeof fetch = fetch,
): Promise<Exclude<ReachabilityState, "idle" | "checking">> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    await fetchImpl(baseUrl.replace(/\/+$/, ""), { method: "HEAD", mode: "no-cors", signal: controller.signal, cache: "no-store" });
    return "connected";
  } catch {
    return "failed";
  } finally {
    clearTimeout(timer);
  }
}

/** A refusal of the session: an envelope failure or an HTTP client failure with status 401. */
export function isUnauthorized(failure: unknown): boolean {
  if (failure && typeof failure === "object" && (failure as { httpStatus?: unknown }).httpStatus === 401) return true;
  return isAxiosError(failure) && failure.response?.status === 401;
}
