// The request URL and its parameter rows: the query is rebuilt from the rows, and the rows
// follow the query while the user types.

import { isSentRow, type KeyValueRow, newLocalId } from "./editor_request";
import type { Substitute } from "./substitute_variables";

const httpScheme = /^https?:\/\//i;

function parseLenient(text: string): URL | null {
  try {
    return new URL(httpScheme.test(text) ? text : "http://" + text);
  } catch {
    return null;
  }
}

export function syncUrlWithParams(urlText: string, rows: readonly KeyValueRow[]): string {
  const text = (urlText ?? "").trim();
  if (!text) return urlText;
  if (!parseLenient(text)) return urlText;
  const query = new URLSearchParams();
  for (const row of rows) if (isSentRow(row)) query.append(row.key, row.value ?? "");
  const queryText = query.toString();
  // Only the query is rewritten: the URL serialiser would lower-case and percent-encode
  // {{placeholders}} in the host and path.
  const hashAt = text.indexOf("#");
  const beforeHash = hashAt === -1 ? text : text.slice(0, hashAt);
  const fragment = hashAt === -1 ? "" : text.slice(hashAt);
  const queryAt = beforeHash.indexOf("?");
  const base = queryAt === -1 ? beforeHash : beforeHash.slice(0, queryAt);
  return base + (queryText ? "?" + queryText : "") + fragment;
}

/** Returns the very same list when the URL gives nothing to follow. */
export function syncParamsWithUrl(urlText: string, rows: KeyValueRow[]): KeyValueRow[] {
  const text = (urlText ?? "").trim();
  if (!text) return rows;
  const url = parseLenient(text);
  if (!url) return rows;
  const pairs = [...url.searchParams];
  if (pairs.length === 0) return rows;
  const taken = pairs.map(() => false);
  const out: KeyValueRow[] = [];
  for (const row of rows) {
    if (!isSentRow(row)) {
      out.push(row);
      continue;
    }
    const at = pairs.findIndex(([key], i) => !taken[i] && key === row.key);
    if (at === -1) continue;
    taken[at] = true;
    out.push({ id: row.id, key: pairs[at][0], value: pairs[at][1], enabled: true, comment: row.comment ?? "" });
  }
  pairs.forEach(([key, value], i) => {
    if (!taken[i]) out.push({ id: newLocalId(), key, value, enabled: true, comment: "" });
  });
  return out;
}

export function buildRequestUrl(
  urlText: string,
  rows: readonly KeyValueRow[],
  substitute: Substitute = (t) => t,
): string {
  let url = substitute((urlText ?? "").trim());
  if (!url) return "";
  if (!httpScheme.test(url)) url = "http://" + url;
  const resolved = rows.map((row) => ({ ...row, key: substitute(row.key ?? ""), value: substitute(row.value ?? "") }));
  return syncUrlWithParams(url, resolved);
}
