// Whether two editable requests are the same for dirtiness.

import type { EditorRequest } from "./editor_request";
import { normalizeJsonBody } from "./commented_json";

function comparable(r: EditorRequest) {
  const text = (v: string | undefined) => v ?? "";
  return {
    name: text(r.name).trim(),
    method: r.method,
    url: r.url,
    params: (r.params ?? []).map((p) => ({ key: p.key, value: p.value, enabled: p.enabled, comment: text(p.comment) })),
    headers: (r.headers ?? []).map((p) => ({ key: p.key, value: p.value, enabled: p.enabled, comment: text(p.comment) })),
    body: r.bodyType === "json" ? normalizeJsonBody(text(r.body)) : r.body,
    bodyFields: (r.bodyFields ?? []).map((f) => ({
      key: text(f.key),
      value: text(f.value),
      enabled: f.enabled,
      fieldType: f.fieldType,
      filePath: text(f.filePath),
      comment: text(f.comment),
    })),
    bodyType: r.bodyType,
    authType: r.authType,
    authToken: r.authToken,
    authUsername: text(r.authUsername),
    authPassword: text(r.authPassword),
    authApiKeyName: text(r.authApiKeyName),
    authApiKey: text(r.authApiKey),
  };
}

export function isSameRequest(a: EditorRequest, b: EditorRequest): boolean {
  return JSON.stringify(comparable(a)) === JSON.stringify(comparable(b));
}
