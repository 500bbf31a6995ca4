// The authorisation kinds the Authorization sub-tab offers, and what choosing one reports.
import type { AuthType, EditorRequest } from "../editor_request";

export const authKinds: { key: AuthType; label: string }[] = [
  { key: "none", label: "No Auth" },
  { key: "bearer", label: "Bearer Token" },
  { key: "basic", label: "Basic Auth" },
  { key: "apikey", label: "API Key" },
];

type AuthPatch = Partial<
  Pick<EditorRequest, "authType" | "authToken" | "authUsername" | "authPassword" | "authApiKeyName" | "authApiKey">
>;

/** A new kind starts with empty credentials; the old kind's are never carried over. */
export function chooseAuthKind(current: AuthType, next: AuthType): AuthPatch | null {
  if (next === current) return null;
  return { authType: next, authToken: "", authUsername: "", authPassword: "", authApiKeyName: "", authApiKey: "" };
}
