// JSON with comments: line and block comments and trailing commas outside string literals.

import { type JsonNode, nodeToValue, parseJsonNode, writeJsonNode } from "./json_lexical";

// One token at a time: a string literal (to the end of the text when unclosed), a line
// comment, a block comment (to the end when unclosed), or a run of anything else.
const commentTokens = /("(?:[^"\\]+|\\[\s\S]?)*"?)|(\/\/[^\n]*)|(\/\*[\s\S]*?(?:\*\/|$))|([^"/]+|\/)/y;
// A string literal, a comma followed only by white space and a closing bracket, or anything else.
const commaTokens = /("(?:[^"\\]+|\\[\s\S]?)*"?)|(,(?=\s*[\]}]))|([^",]+|,)/y;

export function stripJsonComments(text: string): string {
  if (!text.includes("/")) return text;
  const out: string[] = [];
  commentTokens.lastIndex = 0;
  let m: RegExpExecArray | null;
  while (commentTokens.lastIndex < text.length && (m = commentTokens.exec(text))) {
    if (m[2] === undefined && m[3] === undefined) out.push(m[0]);
  }
  return out.join("");
}

function removeTrailingCommas(text: string): string {
  if (!/,\s*[\]}]/.test(text)) return text;
  const out: string[] = [];
  commaTokens.lastIndex = 0;
  let m: RegExpExecArray | null;
  while (commaTokens.lastIndex < text.length && (m = commaTokens.exec(text))) {
    if (m[2] === undefined) out.push(m[0]);
  }
  return out.join("");
}

function isStrictJson(text: string): boolean {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}

function parseWithCommentsNode(text: string): JsonNode {
  return parseJsonNode(removeTrailingCommas(stripJsonComments(text)));
}

export function parseJsonWithComments(text: string): unknown {
  return nodeToValue(parseWithCommentsNode(text));
}

/** The tolerant reading of a text as a token tree; null for blank, non-JSON or the literal null. */
export function parseJsoncNode(text: unknown): JsonNode | null {
  if (typeof text !== "string") return null;
  const trimmed = text.trim();
  if (!trimmed) return null;
  let node: JsonNode | null = null;
  try {
    // Strict JSON holds no comments or trailing commas, so the platform reader can vouch
    // for it and spare the two rewriting passes over a large body.
    node = isStrictJson(trimmed) ? parseJsonNode(trimmed) : parseWithCommentsNode(trimmed);
  } catch {
    try {
      node = parseJsonNode(trimmed);
    } catch {
      node = null;
    }
  }
  return node && node.kind !== "null" ? node : null;
}

export function parseJsonc(text: unknown): unknown {
  try {
    const node = parseJsoncNode(text);
    return node ? nodeToValue(node) : null;
  } catch {
    return null;
  }
}

export function prettyJson(text: unknown): string | null {
  try {
    const node = parseJsoncNode(text);
    return node ? writeJsonNode(node, true) : null;
  } catch {
    return null;
  }
}

export function hasJsonComments(text: unknown): boolean {
  if (typeof text !== "string") return false;
  if (!text.includes("//") && !text.includes("/*")) return false;
  if (isStrictJson(text)) return false;
  return stripJsonComments(text) !== text;
}

export function prettyJsonUnlessCommented(text: string): string {
  const trimmed = text.trim();
  if (!trimmed || hasJsonComments(trimmed)) return text;
  return prettyJson(trimmed) ?? text;
}

export function sameJsonValue(a: unknown, b: unknown): boolean {
  try {
    const left = JSON.stringify(a);
    const right = JSON.stringify(b);
    return typeof left === "string" && typeof right === "string" && left === right;
  } catch {
    return false;
  }
}

/** Compact text of a tolerant JSON text with its tokens as written; null when it is not JSON. */
function compactOf(text: string): string | null {
  try {
    const node = parseJsoncNode(text);
    return node ? writeJsonNode(node, false) : null;
  } catch {
    return null;
  }
}

function valueAsText(value: unknown): string {
  if (typeof value === "string") return value;
  try {
    const text = JSON.stringify(value, null, 2);
    if (typeof text === "string") return text;
  } catch {
    // fall through to the plain form
  }
  return String(value);
}

/** Keeps the user's commented body when the service sends back the same value. */
export function keepCommentedText(oldText: unknown, newValue: unknown): unknown {
  const missing = newValue === undefined || newValue === null;
  if (typeof oldText !== "string" || !oldText.trim()) return missing ? oldText : newValue;
  if (missing || newValue === "") return oldText;
  if (!hasJsonComments(oldText)) return newValue;
  // Compared as values: a body the service hands back already parsed has lost the digits
  // of a large number, and the user's text must not be dropped for that.
  const oldValue = parseJsonc(oldText);
  const newParsed = parseJsonc(valueAsText(newValue));
  return oldValue !== null && newParsed !== null && sameJsonValue(oldValue, newParsed) ? oldText : newValue;
}

/** The form in which two bodies are compared for dirtiness; tokens are compared as written,
 * so a changed digit of a large number counts as a change. */
export function normalizeJsonBody(text: string): string {
  const trimmed = (text ?? "").trim();
  if (!trimmed) return "";
  if (hasJsonComments(trimmed)) return trimmed;
  return compactOf(trimmed) ?? trimmed;
}

/** The body as sent: compact JSON when it reads tolerantly, else the text unchanged. */
export function minifyJsonBody(text: string): string {
  return compactOf(text) ?? text;
}
