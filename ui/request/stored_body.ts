// Body kinds and bodies of a stored request.

import { type BodyFieldRow, type BodyType, type EditorRequest, isSentRow, newLocalId } from "./editor_request";
import { parseJsonc } from "./commented_json";
import { isObject, readBodyFieldRows, rowText, writeBodyFieldRows } from "./stored_rows";

export type SavedBodyType = "none" | "json" | "multipart_form" | "form_url_encoded";

const bodyTypeAliases: Record<string, BodyType> = {
  "": "none",
  none: "none",
  json: "json",
  text: "json",
  plain: "json",
  raw: "json",
  xml: "json",
  multipart: "multipart",
  multipartform: "multipart",
  multipart_form: "multipart",
  form_url_encoded: "form_urlencoded",
  form_urlencoded: "form_urlencoded",
  form_url_uncode: "form_urlencoded",
  x_www_form_urlencoded: "form_urlencoded",
  form: "form_urlencoded",
};

export function readBodyType(stored: unknown): BodyType {
  if (typeof stored !== "string") return "none";
  const name = stored.toLowerCase().replace(/-/g, "_");
  return Object.prototype.hasOwnProperty.call(bodyTypeAliases, name) ? bodyTypeAliases[name] : "json";
}

export function writeBodyType(bodyType: BodyType): SavedBodyType {
  switch (bodyType) {
    case "json":
      return "json";
    case "multipart":
      return "multipart_form";
    case "form_urlencoded":
      return "form_url_encoded";
    default:
      return "none";
  }
}

/** Undoes the service's habit of returning a body JSON-quoted, at most five levels deep. */
export function unwrapQuotedText(text: string): string {
  let current = text;
  for (let i = 0; i < 5; i++) {
    const trimmed = current.trim();
    if (trimmed.length < 2 || !trimmed.startsWith('"') || !trimmed.endsWith('"')) return trimmed;
    let parsed: unknown;
    try {
      parsed = JSON.parse(trimmed);
    } catch {
      return trimmed;
    }
    if (typeof parsed !== "string") return trimmed;
    current = parsed;
  }
  return current;
}

export function bodyFieldsToJson(rows: readonly BodyFieldRow[], pretty: boolean): string {
  const out: Record<string, string> = {};
  for (const row of rows) {
    if (!isSentRow(row)) continue;
    Object.defineProperty(out, row.key, {
      value: row.value ?? "",
      enumerable: true,
      writable: true,
      configurable: true,
    });
  }
  try {
    return JSON.stringify(out, null, pretty ? 2 : undefined);
  } catch {
    return "{}";
  }
}

export function jsonToBodyFields(text: string): BodyFieldRow[] {
  if (typeof text !== "string" || !text.trim()) return [];
  const value = parseJsonc(text);
  if (Array.isArray(value)) return readBodyFieldRows(value);
  if (isObject(value)) {
    return Object.entries(value).map(([key, v]) => ({
      id: newLocalId(),
      key,
      value: rowText(v),
      enabled: true,
      fieldType: "text" as const,
    }));
  }
  return [];
}

function isKeyValueRowList(value: unknown): value is unknown[] {
  return (
    Array.isArray(value) &&
    value.length > 0 &&
    value.every((el) => isObject(el) && "key" in el && "value" in el)
  );
}

export interface ReadBody {
  body: string;
  bodyFields: BodyFieldRow[];
}

const noBody = (): ReadBody => ({ body: "", bodyFields: [] });

export function readBody(stored: unknown, bodyType: BodyType): ReadBody {
  if (bodyType === "none") return noBody();
  const rowKind = bodyType === "multipart" || bodyType === "form_urlencoded";

  if (typeof stored === "string") {
    if (!stored.trim()) return noBody();
    const text = unwrapQuotedText(stored).trim();
    if (!text) return noBody();
    const parsed = parseJsonc(text);
    if (rowKind) return Array.isArray(parsed) ? { body: "", bodyFields: readBodyFieldRows(parsed) } : noBody();
    if (isKeyValueRowList(parsed)) {
      const bodyFields = readBodyFieldRows(parsed);
      return { body: bodyFieldsToJson(bodyFields, true), bodyFields };
    }
    return { body: text, bodyFields: jsonToBodyFields(text) };
  }

  if (typeof stored === "object" && stored !== null) {
    if (rowKind) return { body: "", bodyFields: readBodyFieldRows(stored) };
    if (Array.isArray(stored)) {
      const bodyFields = readBodyFieldRows(stored);
      if (bodyFields.length > 0) return { body: bodyFieldsToJson(bodyFields, true), bodyFields };
    }
    let body: string;
    try {
      body = JSON.stringify(stored, null, 2) ?? "";
    } catch {
      return noBody();
    }
    return { body, bodyFields: jsonToBodyFields(body) };
  }

  return noBody();
}

export function writeBody(request: Pick<EditorRequest, "bodyType" | "body" | "bodyFields">): string {
  switch (request.bodyType) {
    case "json":
      return request.body ?? "";
    case "multipart":
    case "form_urlencoded":
      return JSON.stringify(writeBodyFieldRows(request.bodyFields ?? []));
    default:
      return "";
  }
}
