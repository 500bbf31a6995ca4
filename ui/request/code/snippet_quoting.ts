// Literal forms shared by the snippet templates.

import type { SnippetRequest } from "./snippet_request";

/** A JSON string literal: quote, backslash and control characters escaped, nothing else. */
export const q = (text: string): string => JSON.stringify(text);

/** A POSIX shell word in single quotes. */
export const sh = (text: string): string => "'" + text.replaceAll("'", "'\\''") + "'";

/** "GET" → "Get": the spelling of the method as a type or member name. */
export const capitalMethod = (method: string): string => method.slice(0, 1) + method.slice(1).toLowerCase();

export const headerList = (request: SnippetRequest): [string, string][] => [...request.headers];
