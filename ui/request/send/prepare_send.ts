// What a tab's request becomes before the send bridge sees it: the resolved URL, the
// header map (Fetch rules), the authorisation header and the body. Refusals carry the
// request they refer to; preparation failures are thrown with their own message.

import { apiKeyHeaderName } from "../api_key_header";
import type { BodyFieldRow, EditorRequest } from "../editor_request";
import { buildRequestBody, type MultipartPartPayload } from "../request_body";
import { buildRequestUrl } from "../request_url";
import { findUnresolvedVariables, substituteVariables, type VariableLike } from "../substitute_variables";

export type FailedRequest = { method: string; url: string };

export type UrlOutcome =
  | { kind: "refused"; message: string; failedRequest: FailedRequest }
  | { kind: "ready"; finalUrl: string };

const schemePattern = /^https?:\/\//i;

export function unresolvedMessage(names: readonly string[]): string {
  return (
    "Environment variable not resolved: " +
    names.map((name) => `{{${name}}}`).join(", ") +
    "\nOpen Environments and add a value, or enable the variable for this project."
  );
}

function isAbsoluteUrl(text: string): boolean {
  try {
    new URL(text);
    return true;
  } catch {
    return false;
  }
}

/** Steps from the URL text to the final URL, or the refusal of the first check that fails. */
export function resolveSendUrl(request: EditorRequest, envs: readonly VariableLike[]): UrlOutcome {
  const method = request.method;
  const trimmed = (request.url ?? "").trim();
  const substituted = substituteVariables(trimmed, envs);
  if (substituted === "") return { kind: "refused", message: "Please enter a URL", failedRequest: { method, url: trimmed } };
  const resolved = schemePattern.test(substituted) ? substituted : "http://" + substituted;
  const unresolved = findUnresolvedVariables(resolved);
  if (unresolved.length > 0) {
    return { kind: "refused", message: unresolvedMessage(unresolved), failedRequest: { method, url: resolved } };
  }
  const finalUrl = buildRequestUrl(request.url ?? "", request.params ?? [], (t) => substituteVariables(t, envs));
  if (finalUrl === "" || !isAbsoluteUrl(finalUrl)) {
    return { kind: "refused", message: "Invalid URL: " + resolved, failedRequest: { method, url: resolved } };
  }
  return { kind: "ready", finalUrl };
}

const utf8 = new TextEncoder();

function base64OfBytes(bytes: Iterable<number>): string {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary);
}

/**
 * Basic credentials: one byte per character while every character fits in Latin-1;
 * otherwise the whole text as UTF-8 (RFC 7617), rather than refusing the send.
 */
export function basicCredentials(user: string, password: string): string {
  const text = `${user}:${password}`;
  const latin1 = [...text].every((ch) => ch.codePointAt(0)! <= 0xff);
  return base64OfBytes(latin1 ? [...text].map((ch) => ch.codePointAt(0)!) : utf8.encode(text));
}

/** The header map as the Fetch standard lists it: lower-case names in order, repeats joined by ", ". */
export function buildSendHeaders(request: EditorRequest, envs: readonly VariableLike[]): Headers {
  const sub = (t: string) => substituteVariables(t, envs);
  const headers = new Headers();
  for (const row of request.headers ?? []) {
    if (!row.enabled || !row.key) continue;
    headers.append(sub(row.key), sub(row.value ?? ""));
  }
  if (request.authType === "bearer" && request.authToken) {
    headers.set("Authorization", "Bearer " + sub(request.authToken));
  } else if (request.authType === "basic" && request.authUsername) {
    headers.set("Authorization", "Basic " + basicCredentials(sub(request.authUsername), sub(request.authPassword ?? "")));
  } else if (request.authType === "apikey" && request.authApiKey) {
    headers.set(apiKeyHeaderName(request.authApiKeyName), sub(request.authApiKey));
  }
  return headers;
}

export function willBeMultipart(request: EditorRequest): boolean {
  return request.bodyType === "multipart" && ["POST", "PUT", "PATCH", "DELETE"].includes(request.method);
}

export type PreparedSend = {
  headers: Record<string, string>;
  body: string;
  multipartParts?: MultipartPartPayload[];
};

/** Headers and body of the send; throws on a header the Fetch rules refuse. */
export function prepareHeadersAndBody(
  request: EditorRequest,
  bodyFields: BodyFieldRow[],
  envs: readonly VariableLike[],
): PreparedSend {
  const headers = buildSendHeaders(request, envs);
  const built = buildRequestBody({ ...request, bodyFields }, (t) => substituteVariables(t, envs));
  const parts = built.multipartParts ?? [];
  const text = parts.length === 0 && typeof built.body === "string" ? built.body : "";
  if (text !== "" && built.contentType && !headers.has("Content-Type")) headers.set("Content-Type", built.contentType);
  const map: Record<string, string> = {};
  headers.forEach((value, name) => (map[name] = value));
  return parts.length > 0 ? { headers: map, body: "", multipartParts: parts.map(partPayload) } : { headers: map, body: text };
}

function partPayload(part: MultipartPartPayload): MultipartPartPayload {
  return part.kind === "file"
    ? { kind: "file", fieldName: part.fieldName, filePath: part.filePath, fileName: part.fileName }
    : { kind: "text", fieldName: part.fieldName, value: part.value };
}

/** The outcome a failed send ends in: a cancellation, or an error with its text. */
export function isCancellation(failure: unknown): boolean {
  if (typeof failure === "object" && failure !== null && (failure as { name?: unknown }).name === "AbortError") return true;
  const text =
    typeof failure === "string"
      ? failure
      : failure && typeof (failure as { message?: unknown }).message === "string"
        ? (failure as { message: string }).message
        : "";
  return text.includes("RequestCancelled");
}
