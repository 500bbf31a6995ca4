// The stored response of an example and the response the viewer shows.

import { minifyJsonBody, parseJsoncNode, prettyJsonUnlessCommented } from "./commented_json";
import { type JsonNode, memberOf, textNode, valueToNode, writeJsonNode } from "./json_lexical";
import type { RequestExampleFields } from "./stored_request";

export { statusTextFor } from "./http_status";

export interface DisplayResponse {
  status: number;
  statusText: string;
  ok: boolean;
  timeMs: number;
  sizeBytes: number;
  headers: Record<string, string>;
  body: string;
  contentType: string;
}

export interface ExampleResponse {
  response: string;
  response_info: string;
}

export interface ExampleResponseInfo {
  status: number;
  message: string;
  headers: Record<string, string>;
  timeMs: number;
  sizeBytes: number;
  contentType: string;
}

const encoder = new TextEncoder();

function utf8Length(text: string): number {
  return encoder.encode(text).length;
}

function isOk(status: number): boolean {
  return status >= 200 && status < 300;
}

function isMissing(value: unknown): boolean {
  return value === undefined || value === null;
}

/** A stored value read as a token tree, so numbers keep their digits when written again. */
function readStoredNode(value: unknown): JsonNode | undefined {
  if (isMissing(value)) return undefined;
  if (typeof value === "string") {
    if (!value.trim()) return undefined;
    return parseJsoncNode(value) ?? textNode(value);
  }
  return valueToNode(value) ?? undefined;
}

function bodyTextOf(node: JsonNode | undefined): string {
  if (!node) return "";
  if (node.kind === "string") return prettyJsonUnlessCommented(node.value);
  return writeJsonNode(node, true);
}

function textMember(node: JsonNode | undefined, name: string): string | undefined {
  const m = memberOf(node, name);
  return m && m.kind === "string" ? m.value : undefined;
}

function numberMember(node: JsonNode | undefined, name: string): number | undefined {
  const m = memberOf(node, name);
  if (!m || m.kind !== "number") return undefined;
  const n = Number(m.raw);
  return Number.isFinite(n) ? n : undefined;
}

function headersOf(node: JsonNode | undefined): Record<string, string> {
  const h = memberOf(node, "headers");
  const out: Record<string, string> = {};
  if (!h || h.kind !== "object") return out;
  for (const m of h.members) {
    const text = m.value.kind === "string" ? m.value.value : writeJsonNode(m.value, false);
    Object.defineProperty(out, m.key, { value: text, enumerable: true, writable: true, configurable: true });
  }
  return out;
}

function statusTextOf(node: JsonNode | undefined): string {
  return textMember(node, "message") ?? textMember(node, "statusText") ?? "";
}

function contentTypeOf(node: JsonNode | undefined, headers: Record<string, string>): string {
  const own = textMember(node, "contentType");
  if (own !== undefined) return own;
  const fromHeaders = [headers["content-type"], headers["Content-Type"]].find((v) => typeof v === "string");
  return fromHeaders ?? "application/json";
}

/** The number of a valid HTTP status (100..599, or a text of three such digits). */
function statusValueOf(node: JsonNode | undefined): number | undefined {
  if (!node) return undefined;
  let n: number | undefined;
  if (node.kind === "number") n = Number(node.raw);
  else if (node.kind === "string" && /^\d{3}$/.test(node.value.trim())) n = Number(node.value.trim());
  return n !== undefined && Number.isFinite(n) && n >= 100 && n <= 599 ? n : undefined;
}

function looksLikeResponseRecord(node: JsonNode): boolean {
  if (node.kind !== "object" || statusValueOf(memberOf(node, "status")) === undefined) return false;
  const has = (name: string) => memberOf(node, name) !== undefined;
  return (
    memberOf(node, "headers")?.kind === "object" ||
    numberMember(node, "timeMs") !== undefined ||
    numberMember(node, "sizeBytes") !== undefined ||
    textMember(node, "contentType") !== undefined ||
    textMember(node, "statusText") !== undefined ||
    ((has("data") || has("body")) && has("message"))
  );
}

function responseFromRecord(node: JsonNode): DisplayResponse {
  const status = statusValueOf(memberOf(node, "status")) ?? 0;
  const headers = headersOf(node);
  const data = memberOf(node, "data");
  const bodyMember = memberOf(node, "body");
  let body = "";
  if (data?.kind === "string") body = prettyJsonUnlessCommented(data.value);
  else if (bodyMember?.kind === "string") body = prettyJsonUnlessCommented(bodyMember.value);
  else if (data) body = writeJsonNode(data, true);
  return {
    status,
    statusText: statusTextOf(node),
    ok: isOk(status),
    timeMs: numberMember(node, "timeMs") ?? 0,
    sizeBytes: numberMember(node, "sizeBytes") ?? utf8Length(body),
    headers,
    body,
    contentType: contentTypeOf(node, headers),
  };
}

function responseFromText(text: string): DisplayResponse {
  return {
    status: 200,
    statusText: "OK",
    ok: true,
    timeMs: 0,
    sizeBytes: utf8Length(text),
    headers: {},
    body: text,
    contentType: "application/json",
  };
}

interface InfoRead {
  status: number;
  statusText: string;
  headers: Record<string, string>;
  contentType: string;
  timeMs: number;
  sizeBytes: number;
}

function statusNumberOf(node: JsonNode | undefined): number {
  if (!node) return 0;
  const n = node.kind === "number" ? Number(node.raw) : node.kind === "string" && node.value.trim() ? Number(node.value) : NaN;
  return Number.isFinite(n) ? n : 0;
}

function readInfo(info: unknown): InfoRead | undefined {
  const node = readStoredNode(info);
  if (!node || node.kind !== "object") return undefined;
  const headers = headersOf(node);
  return {
    status: statusNumberOf(memberOf(node, "status")),
    statusText: statusTextOf(node),
    headers,
    contentType: contentTypeOf(node, headers),
    timeMs: numberMember(node, "timeMs") ?? 0,
    sizeBytes: numberMember(node, "sizeBytes") ?? 0,
  };
}

function readWithInfo(response: unknown, info: unknown): DisplayResponse | null {
  const read = readInfo(info);
  const body = bodyTextOf(readStoredNode(response));
  if (!read && body === "" && isMissing(response)) return null;
  if (!read) return responseFromText(body);
  return { ...read, ok: isOk(read.status), body };
}

function readAlone(response: unknown): DisplayResponse | null {
  const node = readStoredNode(response);
  if (!node) return null;
  if (node.kind === "array") {
    if (node.items.length === 0) return null;
    if (node.items.length === 1 && looksLikeResponseRecord(node.items[0])) return responseFromRecord(node.items[0]);
    return responseFromText(writeJsonNode(node, true));
  }
  if (node.kind === "string") return responseFromText(prettyJsonUnlessCommented(node.value));
  if (node.kind === "object") {
    return looksLikeResponseRecord(node) ? responseFromRecord(node) : responseFromText(writeJsonNode(node, true));
  }
  return responseFromText(writeJsonNode(node, false));
}

/** The response rebuilt from an example's stored pair; null when it holds nothing readable. */
export function readResponse(response: unknown, info?: unknown): DisplayResponse | null {
  try {
    return isMissing(info) ? readAlone(response) : readWithInfo(response, info);
  } catch {
    return null;
  }
}

export function toExampleResponse(display: DisplayResponse): ExampleResponse {
  const body = display.body ?? "";
  const response = body.trim() ? minifyJsonBody(body) : "";
  const info: ExampleResponseInfo = {
    status: display.status,
    message: display.statusText,
    headers: display.headers,
    timeMs: display.timeMs,
    sizeBytes: display.sizeBytes,
    contentType: display.contentType,
  };
  return { response, response_info: JSON.stringify(info) };
}

export function serializeExampleResponse(display: DisplayResponse): string {
  const pair = toExampleResponse(display);
  return JSON.stringify({ response: pair.response, response_info: pair.response_info });
}

export function exampleResponseBaseline(response: unknown, info?: unknown): string | null {
  const read = readResponse(response, info);
  return read ? serializeExampleResponse(read) : null;
}

export function toStoredText(value: unknown): string | null {
  if (isMissing(value)) return null;
  if (typeof value === "string") return value.trim() ? value : null;
  try {
    const text = JSON.stringify(value);
    return typeof text === "string" ? text : null;
  } catch {
    return null;
  }
}

/** The HTTP status of an example as the tree shows it; null when none can be found. */
export function exampleStatus(example: RequestExampleFields): number | null {
  try {
    const own = example.status;
    if ((typeof own === "number" || typeof own === "string") && own !== "") {
      const n = Number(own);
      if (Number.isFinite(n) && n > 0) return n;
    }
    const info = example.response_info;
    if (!isMissing(info) && info !== "") {
      const fromInfo = readInfo(info)?.status ?? 0;
      if (fromInfo > 0) return fromInfo;
    }
    const response = example.response;
    if (isMissing(response) || response === "") return null;
    const read = readResponse(response, info);
    return read && read.status > 0 ? read.status : null;
  } catch {
    return null;
  }
}
