// The body put on the wire: JSON text, a URL-encoded form, or multipart parts.

import { type BodyFieldRow, type EditorRequest, fileNameOf, isSentRow } from "./editor_request";
import { minifyJsonBody } from "./commented_json";
import type { Substitute } from "./substitute_variables";

export type MultipartPartPayload =
  | { kind: "text"; fieldName: string; value: string }
  | { kind: "file"; fieldName: string; filePath: string; fileName: string };

export interface PreparedBody {
  body: string | null;
  contentType?: "application/json" | "application/x-www-form-urlencoded";
  multipartParts?: MultipartPartPayload[];
}

const identity: Substitute = (t) => t;
const methodsWithBody = ["POST", "PUT", "PATCH", "DELETE"];

function sentRows(rows: readonly BodyFieldRow[]): BodyFieldRow[] {
  return rows.filter(isSentRow);
}

export function buildMultipartParts(rows: readonly BodyFieldRow[], substitute: Substitute = identity): MultipartPartPayload[] {
  const parts: MultipartPartPayload[] = [];
  for (const row of sentRows(rows)) {
    const fieldName = substitute(row.key);
    if (row.fieldType === "file") {
      const filePath = (row.filePath ?? "").trim();
      if (!filePath) continue;
      parts.push({ kind: "file", fieldName, filePath, fileName: fileNameOf(row) });
    } else {
      parts.push({ kind: "text", fieldName, value: substitute(row.value ?? "") });
    }
  }
  return parts;
}

export function buildRequestBody(request: EditorRequest, substitute: Substitute = identity): PreparedBody {
  if (request.bodyType === "none" || !methodsWithBody.includes(request.method)) return { body: null };
  switch (request.bodyType) {
    case "json": {
      const text = (request.body ?? "").trim();
      if (!text) return { body: null };
      return { body: substitute(minifyJsonBody(text)), contentType: "application/json" };
    }
    case "form_urlencoded": {
      const form = new URLSearchParams();
      for (const row of sentRows(request.bodyFields ?? [])) form.append(substitute(row.key), substitute(row.value ?? ""));
      const text = form.toString();
      return text ? { body: text, contentType: "application/x-www-form-urlencoded" } : { body: null };
    }
    case "multipart": {
      const parts = buildMultipartParts(request.bodyFields ?? [], substitute);
      return parts.length > 0 ? { body: null, multipartParts: parts } : { body: null };
    }
    default:
      return { body: null };
  }
}
