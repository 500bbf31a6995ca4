export const defaultApiKeyHeaderName = "X-API-Key";

/** The header that carries an API key; never substituted. */
export function apiKeyHeaderName(name?: string | null): string {
  const trimmed = (name ?? "").trim();
  return trimmed || defaultApiKeyHeaderName;
}
