// The request a code snippet is written from: resolved the way the send flow resolves it,
// but only as text; nothing is sent.

import { apiKeyHeaderName } from "../api_key_header";
import type { EditorRequest } from "../editor_request";
import { buildRequestBody, type MultipartPartPayload } from "../request_body";
import { buildRequestUrl } from "../request_url";
import { substituteVariables, type VariableLike } from "../substitute_variables";

export interface SnippetRequest {
  method: string;
  url: string;
  /** Insertion order is output order; names compare exactly, case included. */
  headers: Map<string, string>;
  body: string | null;
}

export const emptyUrlSnippet = "// Enter a valid URL to generate sample code for this request.";

/** One byte per character as long as every character fits; otherwise the UTF-8 bytes. */
export function basicCredentials(user: string, password: string): string {
  const text = user + ":" + password;
  if (/^[\u0000-\u00ff]*$/.test(text)) return btoa(text);
  let binary = "";
  for (const byte of new TextEncoder().encode(text)) binary += String.fromCharCode(byte);
  return btoa(binary);
}

function multipartComment(parts: readonly MultipartPartPayload[]): string {
  const written = parts.map((p) => (p.kind === "file" ? `${p.fieldName}=@${p.fileName}` : `${p.fieldName}=${p.value}`));
  return "// multipart: " + written.join(", ");
}

export function buildSnippetRequest(request: EditorRequest, variables: readonly VariableLike[] | null | undefined): SnippetRequest | null {
  const sub = (text: string) => substituteVariables(text ?? "", variables);
  const url = buildRequestUrl(request.url, request.params ?? [], sub);
  if (!url) return null;

  const headers = new Map<string, string>();
  for (const row of request.headers ?? []) {
    if (row.enabled && row.key !== "") headers.set(sub(row.key), sub(row.value ?? ""));
  }

  switch (request.authType) {
    case "bearer":
      if (request.authToken) headers.set("Authorization", "Bearer " + sub(request.authToken));
      break;
    case "basic":
      if (request.authUsername) {
        headers.set("Authorization", "Basic " + basicCredentials(sub(request.authUsername), sub(request.authPassword ?? "")));
      }
      break;
    case "apikey":
      if (request.authApiKey) headers.set(apiKeyHeaderName(request.authApiKeyName), sub(request.authApiKey));
      break;
  }

  const prepared = buildRequestBody(request, sub);
  let body: string | null = null;
  if (prepared.body) body = prepared.body;
  else if (prepared.multipartParts && prepared.multipartParts.length > 0) body = multipartComment(prepared.multipartParts);

  if (body !== null && prepared.body && prepared.contentType) {
    const typed = [...headers.keys()].some((name) => name.toLowerCase() === "content-type");
    if (!typed) headers.set("Content-Type", prepared.contentType);
  }
  return { method: request.method, url, headers, body };
}
