// The preset headers offered above the Headers table.

import { type KeyValueRow, newLocalId } from "../editor_request";

export type HeaderPreset = { id: string; category: "JSON" | "API" | "Auth"; key: string; value: string };

export const headerPresets: readonly HeaderPreset[] = [
  { id: "json-content-type", category: "JSON", key: "Content-Type", value: "application/json" },
  { id: "json-accept", category: "JSON", key: "Accept", value: "application/json" },
  { id: "json-accept-language", category: "JSON", key: "Accept-Language", value: "en-US,en;q=0.9" },
  { id: "api-user-agent", category: "API", key: "User-Agent", value: "PostmanRuntime/7.39.0" },
  { id: "api-cache-control", category: "API", key: "Cache-Control", value: "no-cache" },
  { id: "api-xrw", category: "API", key: "X-Requested-With", value: "XMLHttpRequest" },
  { id: "auth-bearer", category: "Auth", key: "Authorization", value: "Bearer " },
  { id: "auth-basic", category: "Auth", key: "Authorization", value: "Basic " },
  { id: "auth-api-key", category: "Auth", key: "X-API-Key", value: "" },
];

/** The first row with the preset's key (trimmed, any case) takes its value and is enabled; else a row is added. */
export function applyHeaderPreset(rows: readonly KeyValueRow[], preset: HeaderPreset): KeyValueRow[] {
  const wanted = preset.key.toLowerCase();
  const at = rows.findIndex((r) => r.key.trim().toLowerCase() === wanted);
  if (at === -1) return [...rows, { id: newLocalId(), key: preset.key, value: preset.value, enabled: true, comment: "" }];
  return rows.map((r, i) => (i === at ? { ...r, value: preset.value, enabled: true } : r));
}
