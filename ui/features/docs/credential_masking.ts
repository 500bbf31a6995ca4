// The page is made to be shared, so credentials a request carries never reach it in clear:
// they are documented by a placeholder that says what belongs there.
import { readAuth } from "../../request/stored_auth";
import { apiKeyHeaderName } from "../../request/api_key_header";

const AUTHORIZATION_HEADERS = new Set(["authorization", "proxy-authorization"]);
const COOKIE_HEADERS = new Set(["cookie", "set-cookie"]);
const API_KEY_HEADER = /^(x-)?(api[-_]?key|api[-_]?token|auth[-_]?token)$/;
/** A value that names a variable rather than holding a secret, optionally after a scheme. */
const PLACEHOLDER_ONLY = /^\s*([A-Za-z][\w-]*\s+)?\{\{[^{}]+\}\}\s*$/;

/** The header's value as the page shows it. `apiKeyHeader` is the request's own API-key header. */
export function maskedHeaderValue(name: string, value: string, apiKeyHeader?: string): string {
  const key = name.trim().toLowerCase();
  if (value.trim() === "" || PLACEHOLDER_ONLY.test(value)) return value;
  if (AUTHORIZATION_HEADERS.has(key)) {
    const scheme = /^\s*([A-Za-z][\w-]*)\s+\S/.exec(value)?.[1];
    if (!scheme) return "<token>";
    return scheme.toLowerCase() === "basic" ? `${scheme} <credentials>` : `${scheme} <token>`;
  }
  if (COOKIE_HEADERS.has(key)) return "<cookie>";
  if (API_KEY_HEADER.test(key) || (apiKeyHeader !== undefined && key === apiKeyHeader.trim().toLowerCase())) {
    return "<api-key>";
  }
  return value;
}

export type StoredAuthSummary = { label: string; header: string; apiKeyHeader?: string };

/** What the page says about a request's stored authorisation; never its credentials. */
export function storedAuthSummary(authType: unknown, auth: unknown): StoredAuthSummary | null {
  const read = readAuth(authType, auth);
  switch (read.authType) {
    case "bearer":
      return { label: "Bearer <token>", header: "Authorization" };
    case "basic":
      return { label: "Basic <credentials>", header: "Authorization" };
    case "apikey": {
      const header = apiKeyHeaderName(read.authApiKeyName);
      return { label: `${header}: <api-key>`, header, apiKeyHeader: header };
    }
    default:
      return null;
  }
}
