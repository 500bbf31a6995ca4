// Changing a request's body kind, and the repair behind "Convert to JSON".
import { parseJsoncNode, prettyJson, stripJsonComments } from "../commented_json";
import { emptyBodyFieldRow, newLocalId, type BodyFieldRow, type BodyType, type EditorRequest } from "../editor_request";
import { nodeToValue, writeJsonNode } from "../json_lexical";
import { bodyFieldsToJson } from "../stored_body";
import { readBodyFieldRows } from "../stored_rows";

export const bodyKinds: { id: BodyType; label: string }[] = [
  { id: "none", label: "none" },
  { id: "json", label: "JSON" },
  { id: "multipart", label: "multipart/form-data" },
  { id: "form_urlencoded", label: "x-www-form-urlencoded" },
];

/**
 * Rows read from a JSON body: one per member of an object, in the text's own member
 * order and with numbers written as they stand (so a 20-digit id stays whole), or the
 * stored row form of an array; nothing for anything else.
 */
export function rowsFromBodyText(text: string): BodyFieldRow[] {
  if (!text || !text.trim()) return [];
  const node = parseJsoncNode(text);
  if (!node) return [];
  if (node.kind === "array") return readBodyFieldRows(nodeToValue(node));
  if (node.kind !== "object") return [];
  return node.members.map((member) => ({
    id: newLocalId(),
    key: member.key,
    value: member.value.kind === "string" ? member.value.value : writeJsonNode(member.value, false),
    enabled: true,
    fieldType: "text" as const,
  }));
}

type BodyPatch = Partial<Pick<EditorRequest, "bodyType" | "body" | "bodyFields">>;

function currentRows(request: Pick<EditorRequest, "bodyType" | "body" | "bodyFields">): BodyFieldRow[] {
  if (request.bodyType === "multipart" || request.bodyType === "form_urlencoded") return request.bodyFields ?? [];
  return rowsFromBodyText(request.body ?? "");
}

export function switchBodyType(request: Pick<EditorRequest, "bodyType" | "body" | "bodyFields">, kind: BodyType): BodyPatch {
  if (kind === request.bodyType || kind === "none") return { bodyType: kind };
  const rows = currentRows(request);
  if (kind === "json") return { bodyType: kind, body: bodyFieldsToJson(rows, false), bodyFields: rows };
  return { bodyType: kind, body: "", bodyFields: rows.length ? rows : [emptyBodyFieldRow()] };
}

const escapeQuoted = (content: string) => content.replace(/\\/g, "\\\\").replace(/"/g, '\\"');
const numberPattern = /^-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?$/;

function repair(text: string): string {
  let out = stripJsonComments(text);
  out = out.replace(/:\s*'((?:[^'\\]|\\.)*)'/g, (_m, content: string) => `: "${escapeQuoted(content)}"`);
  out = out.replace(/([{,]\s*)([A-Za-z_$][A-Za-z0-9_$-]*)(\s*:)/g, '$1"$2"$3');
  out = out.replace(/:\s*([^,}\]\s][^,}\]]*?)(\s*[,}\]])/g, (whole, raw: string, end: string) => {
    const value = raw.trim();
    if (!value || /^["[{]/.test(value)) return whole;
    if (numberPattern.test(value) || value === "true" || value === "false" || value === "null") return `: ${value}${end}`;
    return `: "${escapeQuoted(value)}"${end}`;
  });
  return out;
}

/** The text as indented JSON, repaired when it is not JSON yet; null when it cannot be. */
export function convertToJson(text: string): string | null {
  const trimmed = (text ?? "").trim();
  if (!trimmed) return null;
  return prettyJson(trimmed) ?? prettyJson(repair(trimmed));
}

/** "Beautify": the body indented, "{}" for an empty body, null when it is not JSON. */
export function beautifyBody(body: string): string | null {
  return prettyJson(body && body.trim() ? body : "{}");
}
