// The one front-end entry for sending a user's request: through the back end's
// send_http_request inside the desktop shell (logged, cancellable), through the page's
// own HTTP client in a plain browser.

import axios, { AxiosHeaders } from "axios";
import { invoke } from "../shell/desktop/ipc";
import { settingsSnapshot } from "../shell/app_settings_store";
import type { DisplayResponse } from "./example_response";
import type { MultipartPartPayload } from "./request_body";

export type { DisplayResponse, MultipartPartPayload };

/** The back end's answer to send_http_request. */
export type HttpResponseInfo = {
  body: string;
  /** Where the body is read instead, when the send asked for that (`body` is empty then). */
  bodyUrl?: string;
  contentType: string;
  status: number;
  statusText: string;
  timeMs: number;
  sizeBytes: number;
  headers: Record<string, string>;
};

export type PreparedRequest = {
  method: string;
  url: string;
  headers: Record<string, string>;
  body?: string | null;
  multipartParts?: MultipartPartPayload[] | null;
  useSystemProxy?: boolean | null;
  customProxyUrl?: string | null;
  customProxyUsername?: string | null;
  customProxyPassword?: string | null;
};

type CompletedRequest = PreparedRequest & {
  useSystemProxy: boolean;
  customProxyUrl: string;
  customProxyUsername: string;
  customProxyPassword: string;
};

/** True inside the desktop shell; looked up at each call. */
export function isDesktop(): boolean {
  return typeof window !== "undefined" && window.__KOBU_IPC__ !== undefined;
}

export function abortError(): DOMException {
  return new DOMException("The operation was aborted.", "AbortError");
}

function given<T>(value: T | null | undefined): value is T {
  return value !== undefined && value !== null;
}

/** An answer counts as ok exactly for the statuses 200 to 299. */
export function isOkStatus(status: number): boolean {
  return status >= 200 && status < 300;
}

export async function sendPreparedRequest(
  request: PreparedRequest,
  signal?: AbortSignal,
): Promise<DisplayResponse> {
  if (signal?.aborted) throw abortError();
  const settings = settingsSnapshot();
  const completed: CompletedRequest = {
    ...request,
    useSystemProxy: given(request.useSystemProxy) ? request.useSystemProxy : settings.useSystemProxyForRequests,
    customProxyUrl: given(request.customProxyUrl) ? request.customProxyUrl : settings.customProxyUrl ?? "",
    customProxyUsername: given(request.customProxyUsername)
      ? request.customProxyUsername
      : settings.customProxyUsername ?? "",
    customProxyPassword: given(request.customProxyPassword)
      ? request.customProxyPassword
      : settings.customProxyPassword ?? "",
  };
  return isDesktop() ? sendViaDesktop(completed, signal) : sendInBrowser(completed, signal);
}

function blankToNull(value: string): string | null {
  const trimmed = value.trim();
  return trimmed === "" ? null : trimmed;
}

/** The arguments of send_http_request for one user request. */
export function desktopSendArgs(request: CompletedRequest, requestId: string): Record<string, unknown> {
  return {
    requestId,
    method: request.method,
    url: request.url,
    headers: request.headers,
    body: typeof request.body === "string" && request.body !== "" ? request.body : null,
    multipartParts: given(request.multipartParts) ? request.multipartParts : null,
    useSystemProxy: request.useSystemProxy,
    customProxyUrl: blankToNull(request.customProxyUrl),
    customProxyUsername: blankToNull(request.customProxyUsername),
    customProxyPassword: request.customProxyPassword,
    logRequest: true,
    bodyByUrl: readsBodyByUrl(typeof location === "undefined" ? "" : location.protocol),
  };
}

/**
 * Only the app's own page reads bodies from the app's address (a development server's
 * page is another origin): a reply text would copy a large body several times over.
 */
export function readsBodyByUrl(pageProtocol: string): boolean {
  return pageProtocol === "kobu:";
}

async function bodyOf(info: HttpResponseInfo): Promise<string> {
  if (typeof info.bodyUrl !== "string") return info.body;
  const answer = await fetch(info.bodyUrl, { cache: "no-store" });
  if (!answer.ok) throw new Error(`The response body could not be read (${answer.status})`);
  if (!answer.body) return answer.text();
  // Decoded as it streams in, so no single task holds the page for a large body; a
  // leading byte-order mark stays, as in a body given inside the reply.
  const reader = answer.body.getReader();
  const decoder = new TextDecoder("utf-8", { ignoreBOM: true });
  const parts: string[] = [];
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(decoder.decode(value, { stream: true }));
  }
  parts.push(decoder.decode());
  return parts.join("");
}

export function sendViaDesktop(request: CompletedRequest, signal?: AbortSignal): Promise<DisplayResponse> {
  if (signal?.aborted) return Promise.reject(abortError());
  const requestId = crypto.randomUUID();
  const answer = invoke<HttpResponseInfo>("send_http_request", desktopSendArgs(request, requestId)).then(
    async (info) => ({
      status: info.status,
      statusText: info.statusText,
      ok: isOkStatus(info.status),
      timeMs: info.timeMs,
      sizeBytes: info.sizeBytes,
      headers: info.headers,
      body: await bodyOf(info),
      contentType: info.contentType,
    }),
  );
  if (!signal) return answer;
  return new Promise<DisplayResponse>((resolve, reject) => {
    signal.addEventListener(
      "abort",
      () => {
        invoke("cancel_http_request", { requestId }).catch(() => {});
        reject(abortError());
      },
      { once: true },
    );
    answer.then(resolve, reject);
  });
}

/** One text per header: lists joined by ", ", absent values dropped, anything else as text. */
export function toResponseHeaderRecord(headers: unknown): Record<string, string> {
  const source =
    headers instanceof AxiosHeaders ? headers.toJSON() : typeof headers === "object" && headers ? headers : {};
  const record: Record<string, string> = {};
  for (const [name, value] of Object.entries(source as Record<string, unknown>)) {
    if (value === null || value === undefined) continue;
    record[name] = Array.isArray(value) ? value.join(", ") : String(value);
  }
  return record;
}

export function buildDisplayResponse(
  status: number,
  statusText: string,
  headers: Record<string, string>,
  body: string,
  timeMs: number,
): DisplayResponse {
  return {
    status,
    statusText,
    ok: isOkStatus(status),
    timeMs,
    sizeBytes: new TextEncoder().encode(body).length,
    headers,
    body,
    contentType: headers["content-type"] ?? "text/plain",
  };
}

export async function sendInBrowser(request: CompletedRequest, signal?: AbortSignal): Promise<DisplayResponse> {
  const started = performance.now();
  try {
    const response = await axios.request({
      method: request.method,
      url: request.url,
      headers: request.headers,
      data: typeof request.body === "string" && request.body !== "" ? request.body : undefined,
      signal,
      responseType: "text",
      transformResponse: [(data: unknown) => data],
      validateStatus: () => true,
    });
    const timeMs = performance.now() - started;
    const headers = toResponseHeaderRecord(response.headers);
    const body =
      typeof response.data === "string" ? response.data : response.data == null ? "" : String(response.data);
    return buildDisplayResponse(response.status, response.statusText || "", headers, body, timeMs);
  } catch (failure) {
    if (signal?.aborted || axios.isCancel(failure)) throw abortError();
    throw failure;
  }
}

export function errorBodyText(value: unknown): string {
  if (value === null || value === undefined || value === "") return "";
  if (typeof value === "string") return value;
  try {
    const json = JSON.stringify(value, null, 2);
    return json === undefined ? String(value) : json;
  } catch {
    return String(value);
  }
}

const BODY_LIMIT = 4000;

/** The text shown for a failed send. */
export function formatSendError(failure: unknown): string {
  if (failure === null || failure === undefined) return "Unknown error";
  if (axios.isAxiosError(failure)) {
    const lines: string[] = [];
    if (failure.code) lines.push(`Code: ${failure.code}`);
    if (failure.message) lines.push(failure.message);
    const response = failure.response;
    if (response) {
      lines.push(`Status: ${response.status}${response.statusText ? ` ${response.statusText}` : ""}`);
      const body = errorBodyText(response.data);
      if (body) lines.push(body.length > BODY_LIMIT ? `${body.slice(0, BODY_LIMIT)}\n…` : body);
    }
    return lines.length > 0 ? lines.join("\n") : "Request failed";
  }
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message || failure.name || "Request failed";
  if (typeof failure === "object") {
    const message = (failure as { message?: unknown }).message;
    if (typeof message === "string" && message.trim() !== "") return message;
  }
  return String(failure);
}
