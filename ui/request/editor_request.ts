// The editable request: the one in-memory form of a request or example while a user works on it.

export const httpMethods = ["GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"] as const;
export type HttpMethod = (typeof httpMethods)[number];

export type BodyType = "none" | "json" | "form_urlencoded" | "multipart";
export type AuthType = "none" | "bearer" | "basic" | "apikey";
export type FieldType = "text" | "file";

export const editorSubTabs = ["params", "auth", "headers", "body", "code"] as const;
export type EditorSubTab = (typeof editorSubTabs)[number];

export interface KeyValueRow {
  id: string;
  key: string;
  value: string;
  enabled: boolean;
  comment?: string;
}

export interface BodyFieldRow extends KeyValueRow {
  fieldType: FieldType;
  /** Local path of the chosen file; kept in memory only, never stored with the service. */
  filePath?: string;
}

export interface EditorRequest {
  id: string;
  type: "request";
  name: string;
  method: HttpMethod;
  url: string;
  params: KeyValueRow[];
  headers: KeyValueRow[];
  body: string;
  bodyFields: BodyFieldRow[];
  bodyType: BodyType;
  authType: AuthType;
  authToken: string;
  authUsername?: string;
  authPassword?: string;
  authApiKeyName?: string;
  authApiKey?: string;
}

/** Time in base 36 followed by up to six random base-36 characters; unique within one run. */
export function newLocalId(): string {
  return Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
}

export function newEditorRequest(name = "New Request", method: HttpMethod = "GET"): EditorRequest {
  return {
    id: newLocalId(),
    type: "request",
    name,
    method,
    url: "",
    params: [],
    headers: [],
    body: "",
    bodyFields: [],
    bodyType: "none",
    authType: "none",
    authToken: "",
  };
}

export function emptyBodyFieldRow(): BodyFieldRow {
  return { id: newLocalId(), key: "", value: "", comment: "", enabled: true, fieldType: "text" };
}

export function isHttpMethod(value: unknown): value is HttpMethod {
  return typeof value === "string" && (httpMethods as readonly string[]).includes(value);
}

export function normalizeMethod(value: unknown): HttpMethod {
  if (typeof value !== "string") return "GET";
  const upper = value.toUpperCase();
  return isHttpMethod(upper) ? upper : "GET";
}

export function methodClassName(method: string | null | undefined): string {
  return "pm-method-" + (method ? method.toUpperCase() : "GET");
}

/** Only enabled rows with a non-blank key are sent. */
export function isSentRow(row: Pick<KeyValueRow, "enabled" | "key">): boolean {
  return row.enabled && typeof row.key === "string" && row.key.trim() !== "";
}

export function isFormBodyType(bodyType: unknown): boolean {
  return bodyType === "multipart" || bodyType === "form_urlencoded";
}

/** The name stored and sent for a "file" row; the empty text when it has none. */
export function fileNameOf(row: Pick<BodyFieldRow, "value" | "filePath">): string {
  const typed = (row.value ?? "").trim();
  if (typed) return typed;
  const path = row.filePath ?? "";
  if (!path.trim()) return "";
  const segments = path.split(/[/\\]/);
  return segments[segments.length - 1] || "file";
}

export function deepClone<T>(value: T): T {
  return structuredClone(value);
}
