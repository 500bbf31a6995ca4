// Conversions between the service's stored request and example records and the editable request.

import { type EditorRequest, type HttpMethod, normalizeMethod } from "./editor_request";
import { syncParamsWithUrl } from "./request_url";
import { readAuth, writeAuth, type AuthSend, type SavedAuthType } from "./stored_auth";
import { readBody, readBodyType, writeBody, writeBodyType, type SavedBodyType } from "./stored_body";
import { readKeyValueRows, writeKeyValueRows } from "./stored_rows";

/** The members that stored requests and examples share; anything the service sends is accepted. */
interface StoredRecordFields {
  id?: unknown;
  name?: unknown;
  method?: unknown;
  url?: unknown;
  params?: unknown;
  headers?: unknown;
  body_type?: unknown;
  body?: unknown;
}

/** The members of a stored request that are read. */
export interface SavedRequestFields extends StoredRecordFields {
  auth_type?: unknown;
  auth?: unknown;
  auth_send?: unknown;
}

/** The members of a stored example that are read. */
export interface RequestExampleFields extends StoredRecordFields {
  status?: unknown;
  response?: unknown;
  response_info?: unknown;
}

/** The request's own parts as the request and example calls both send them. */
export interface StoredRequestParts {
  method: string;
  url: string;
  params: string;
  body_type: SavedBodyType;
  body: string;
  headers: string;
}

export interface SavedRequestPayload extends StoredRequestParts {
  name: string;
  auth_type: SavedAuthType;
  auth: string;
  auth_send: AuthSend;
}

function textOr(value: unknown, fallback = ""): string {
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  return fallback;
}

function idText(value: unknown): string {
  return typeof value === "string" || typeof value === "number" ? String(value) : "";
}

function rowsAndBody(record: SavedRequestFields | RequestExampleFields) {
  const bodyType = readBodyType(record.body_type);
  const { body, bodyFields } = readBody(record.body, bodyType);
  return {
    params: readKeyValueRows(record.params),
    headers: readKeyValueRows(record.headers),
    body,
    bodyFields,
    bodyType,
  };
}

export function toEditorRequest(record: SavedRequestFields, id?: string): EditorRequest {
  const rec = record ?? {};
  const auth = readAuth(rec.auth_type, rec.auth);
  const request: EditorRequest = {
    id: id ?? "srv:" + idText(rec.id),
    type: "request",
    name: textOr(rec.name),
    method: normalizeMethod(rec.method),
    url: textOr(rec.url),
    ...rowsAndBody(rec),
    authType: auth.authType,
    authToken: auth.authToken ?? "",
    authUsername: auth.authUsername,
    authPassword: auth.authPassword,
  };
  if (auth.authApiKeyName !== undefined) request.authApiKeyName = auth.authApiKeyName;
  if (auth.authApiKey !== undefined) request.authApiKey = auth.authApiKey;
  return request;
}

export function toEditorRequestWithUrlParams(record: SavedRequestFields, id?: string): EditorRequest {
  const request = toEditorRequest(record, id);
  request.params = syncParamsWithUrl(request.url, request.params);
  return request;
}

function exampleHead(example: RequestExampleFields, parentMethod: unknown, parentUrl: unknown) {
  const ownMethod = typeof example.method === "string" ? example.method.trim() : "";
  const method: HttpMethod = normalizeMethod(ownMethod ? example.method : parentMethod);
  const ownUrl = textOr(example.url);
  return {
    id: "ex:" + idText(example.id),
    type: "request" as const,
    name: textOr(example.name),
    method,
    url: ownUrl || textOr(parentUrl),
  };
}

/** An example carries no authorisation of its own, whatever its request has. */
export function exampleToEditorRequest(
  example: RequestExampleFields,
  parentMethod?: unknown,
  parentUrl?: unknown,
): EditorRequest {
  const ex = example ?? {};
  return { ...exampleHead(ex, parentMethod, parentUrl), ...rowsAndBody(ex), authType: "none", authToken: "" };
}

export function exampleStubEditorRequest(
  example: RequestExampleFields,
  parentMethod?: unknown,
  parentUrl?: unknown,
): EditorRequest {
  return {
    ...exampleHead(example ?? {}, parentMethod, parentUrl),
    params: [],
    headers: [],
    body: "",
    bodyFields: [],
    bodyType: "none",
    authType: "none",
    authToken: "",
  };
}

export function toStoredRequestParts(request: EditorRequest): StoredRequestParts {
  return {
    method: request.method,
    url: request.url,
    params: JSON.stringify(writeKeyValueRows(request.params ?? [])),
    body_type: writeBodyType(request.bodyType),
    body: writeBody(request),
    headers: JSON.stringify(writeKeyValueRows(request.headers ?? [])),
  };
}

export function toSavedRequestPayload(request: EditorRequest): SavedRequestPayload {
  const auth = writeAuth(request);
  return {
    name: request.name,
    ...toStoredRequestParts(request),
    auth_type: auth.auth_type,
    auth: auth.auth,
    auth_send: auth.auth_send,
  };
}
