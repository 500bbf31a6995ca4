// Authorisation of a stored request: read from the many layouts the service and imports use,
// written back in one canonical form.

import type { AuthType, EditorRequest } from "./editor_request";
import { parseJsonc } from "./commented_json";
import { defaultApiKeyHeaderName } from "./api_key_header";
import { disabledByFlag, isObject, rowText } from "./stored_rows";

export type SavedAuthType = "" | "bearer_token" | "basic_auth" | "api_key";
export type AuthSend = "" | "header";

export const authAliases: Readonly<Record<string, AuthType>> = {
  bearer: "bearer",
  bearer_token: "bearer",
  basic: "basic",
  basic_auth: "basic",
  api_key: "apikey",
  apikey: "apikey",
  none: "none",
  no_auth: "none",
  noauth: "none",
};

export interface ReadAuth {
  authType: AuthType;
  authToken: string;
  authUsername: string;
  authPassword: string;
  authApiKeyName?: string;
  authApiKey?: string;
}

export interface WrittenAuth {
  auth_type: SavedAuthType;
  auth: string;
  auth_send: AuthSend;
}

type Obj = Record<string, unknown>;

function aliasOf(name: string): AuthType | undefined {
  return Object.prototype.hasOwnProperty.call(authAliases, name) ? authAliases[name] : undefined;
}

function isNonBlankText(v: unknown): v is string {
  return typeof v === "string" && v.trim() !== "";
}

/** The value of the first entry whose key is one of the names; undefined when there is none. */
function firstEntryKeyed(entries: unknown[], names: string[]): string | undefined {
  for (const entry of entries) {
    if (!isObject(entry)) continue;
    if (names.includes(rowText(entry.key).trim().toLowerCase())) return rowText(entry.value);
  }
  return undefined;
}

function isFilledEntry(entry: unknown): boolean {
  return isObject(entry) && isNonBlankText(entry.value);
}

function isFilledObject(value: unknown): boolean {
  if (!isObject(value)) return false;
  return Object.entries(value).some(
    ([name, v]) =>
      name !== "type" &&
      name !== "disabled" &&
      name !== "isDisabled" &&
      (isNonBlankText(v) || (Array.isArray(v) && v.some(isFilledEntry))),
  );
}

function bearerTokenOfList(list: unknown[]): string | undefined {
  const usable = list.filter(
    (e): e is Obj => isObject(e) && !disabledByFlag(e) && rowText(e.value).trim() !== "",
  );
  const keyed = usable.find((e) => ["token", "bearer", "access_token"].includes(rowText(e.key).trim().toLowerCase()));
  const chosen = keyed ?? usable[0];
  return chosen ? rowText(chosen.value).trim() : undefined;
}

const noAuth = (): ReadAuth => ({
  authType: "none",
  authToken: "",
  authUsername: "",
  authPassword: "",
  authApiKeyName: "",
  authApiKey: "",
});

export function readAuth(storedType: unknown, storedAuth: unknown): ReadAuth {
  try {
    return readAuthUnguarded(storedType, storedAuth);
  } catch {
    return noAuth();
  }
}

function readAuthUnguarded(storedType: unknown, storedAuth: unknown): ReadAuth {
  const typeName = typeof storedType === "string" ? storedType.toLowerCase() : "";
  // An author who marked the request as having no authorisation gets none, whatever
  // credentials are left over in the stored text.
  if (aliasOf(typeName) === "none") return noAuth();
  let kind: AuthType = aliasOf(typeName) ?? "none";

  let value: unknown = storedAuth;
  if (isNonBlankText(storedAuth)) {
    const parsed = parseJsonc(storedAuth);
    if (parsed !== null) value = parsed;
  }
  const entries: unknown[] = Array.isArray(value) ? value : [];
  const obj: Obj = isObject(value) ? value : {};

  const ownType = typeof obj.type === "string" ? aliasOf(obj.type.trim().toLowerCase()) : undefined;
  if (kind === "none" && ownType !== undefined) {
    // A record that itself says none (an imported collection's "noauth") was marked so by its author too.
    if (ownType === "none") return noAuth();
    kind = ownType;
  }

  // Token.
  let token = isNonBlankText(value) ? value.trim() : "";
  const tokenEntry = firstEntryKeyed(entries, ["token", "bearer", "access_token"]);
  if (tokenEntry) token = tokenEntry;
  if (typeof obj.token === "string") {
    token = obj.token;
  } else if (typeof obj.value === "string" && token === "" && kind === "bearer") {
    token = obj.value;
  } else if (Array.isArray(obj.bearer)) {
    const fromList = bearerTokenOfList(obj.bearer);
    if (fromList) token = fromList;
  } else if (isObject(obj.bearer)) {
    const b = obj.bearer;
    if (b.key === "token" && typeof b.value === "string") token = b.value;
    else if (typeof b.token === "string") token = b.token;
    else if (typeof b.value === "string") token = b.value;
  }

  // Basic.
  const userEntry = firstEntryKeyed(entries, ["username", "user"]);
  let username = userEntry ? userEntry : typeof obj.username === "string" ? obj.username : "";
  const passEntry = firstEntryKeyed(entries, ["password", "pass"]);
  let password = passEntry ? passEntry : typeof obj.password === "string" ? obj.password : "";
  if (Array.isArray(obj.basic)) {
    const list = obj.basic.filter(isObject);
    const u = list.find((e) => e.key === "username");
    if (u && typeof u.value === "string") username = u.value;
    const p = list.find((e) => e.key === "password");
    if (p && typeof p.value === "string") password = p.value;
  } else if (isObject(obj.basic)) {
    if (typeof obj.basic.username === "string") username = obj.basic.username;
    if (typeof obj.basic.password === "string") password = obj.basic.password;
  }

  // API key.
  let apiKeyName: string | undefined;
  let apiKey: string | undefined;
  if (isNonBlankText(obj.value)) apiKey = obj.value;
  if (isNonBlankText(obj.key)) apiKeyName = obj.key.trim();
  const nameEntry = firstEntryKeyed(entries, ["key", "name", "header"]);
  if (nameEntry) apiKeyName = nameEntry;
  const valueEntry = firstEntryKeyed(entries, ["value", "token", "api_key"]);
  if (valueEntry) apiKey = valueEntry;
  if (Array.isArray(obj.apikey)) {
    const v = obj.apikey.filter(isObject).find((e) => e.key === "value");
    if (v && typeof v.value === "string") apiKey = v.value;
  } else if (isObject(obj.apikey)) {
    if (typeof obj.apikey.value === "string") apiKey = obj.apikey.value;
    if (isNonBlankText(obj.apikey.key)) apiKeyName = obj.apikey.key.trim();
  }

  // Kind inference.
  if (kind === "none") {
    const groups = ["bearer", "basic", "apikey"] as const;
    if (token.trim()) kind = "bearer";
    else if (username.trim() || password.trim()) kind = "basic";
    else if (apiKey !== undefined && apiKey.trim()) kind = "apikey";
    else
      kind =
        groups.find((g) => Array.isArray(obj[g]) && (obj[g] as unknown[]).some(isFilledEntry)) ??
        groups.find((g) => isFilledObject(obj[g])) ??
        "none";
  }

  if (kind === "none") return noAuth();
  const result: ReadAuth = { authType: kind, authToken: token, authUsername: username, authPassword: password };
  if (kind === "apikey" && !(apiKey ?? "").trim() && apiKeyName?.trim() === defaultApiKeyHeaderName) apiKeyName = undefined;
  if (apiKeyName !== undefined) result.authApiKeyName = apiKeyName;
  if (apiKey !== undefined) result.authApiKey = apiKey;
  return result;
}

export function writeAuth(
  request: Pick<EditorRequest, "authType" | "authToken" | "authUsername" | "authPassword" | "authApiKeyName" | "authApiKey">,
): WrittenAuth {
  switch (request.authType) {
    case "none":
      return { auth_type: "", auth: "", auth_send: "" };
    case "bearer":
      return { auth_type: "bearer_token", auth: JSON.stringify({ token: request.authToken ?? "" }), auth_send: "header" };
    case "basic":
      return {
        auth_type: "basic_auth",
        auth: JSON.stringify({ username: request.authUsername ?? "", password: request.authPassword ?? "" }),
        auth_send: "header",
      };
    default:
      return {
        auth_type: "api_key",
        auth: JSON.stringify({ key: (request.authApiKeyName ?? "").trim(), value: request.authApiKey ?? "" }),
        auth_send: "header",
      };
  }
}
