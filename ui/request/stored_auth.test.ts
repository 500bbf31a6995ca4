import { describe, expect, it } from "vitest";
import type { EditorRequest } from "./editor_request";
import { newEditorRequest } from "./editor_request";
import { readAuth, type ReadAuth, writeAuth } from "./stored_auth";

const none: ReadAuth = { authType: "none", authToken: "", authUsername: "", authPassword: "", authApiKeyName: "", authApiKey: "" };
const bearer = (token: string): ReadAuth => ({ authType: "bearer", authToken: token, authUsername: "", authPassword: "" });

describe("readAuth", () => {
  it.each<[string, unknown, unknown, ReadAuth]>([
    ["bearer_token with a token member", "bearer_token", '{"token":"abc"}', bearer("abc")],
    ["empty type with a raw token text", "", "  raw-token  ", bearer("raw-token")],
    ["missing type with a raw token text", undefined, "tok", bearer("tok")],
    [
      "object type basic with a basic entry list",
      "",
      '{"type":"basic","basic":[{"key":"username","value":"ann"},{"key":"password","value":"pw"}]}',
      { authType: "basic", authToken: "", authUsername: "ann", authPassword: "pw" },
    ],
    [
      "bearer list with a disabled token entry",
      "",
      { bearer: [{ key: "token", value: "old", disabled: true }, { key: "other", value: " live " }] },
      bearer("live"),
    ],
    ["bearer list prefers a token entry", "", { bearer: [{ key: "x", value: "a" }, { key: "Access_Token", value: "b" }] }, bearer("b")],
    ["bearer object keyed token", "", { bearer: { key: "token", value: "v" } }, bearer("v")],
    ["bearer object with a token member", "bearer", { bearer: { token: "t" } }, bearer("t")],
    ["object value for a bearer kind", "BEARER", '{"value":"val"}', { ...bearer("val"), authApiKey: "val" }],
    ["entry list with a token (also read as an API-key value)", "", [{ key: " TOKEN ", value: "e" }], { ...bearer("e"), authApiKey: "e" }],
    [
      "api_key with the default name and no value",
      "api_key",
      '{"key":"X-API-Key","value":""}',
      { authType: "apikey", authToken: "", authUsername: "", authPassword: "" },
    ],
    [
      "api_key with the default name and a value",
      "api_key",
      '{"key":" X-API-Key ","value":"k"}',
      { authType: "apikey", authToken: "", authUsername: "", authPassword: "", authApiKeyName: "X-API-Key", authApiKey: "k" },
    ],
    [
      "apikey entry list keeps the name untrimmed",
      "apikey",
      [{ key: "header", value: " X-Key " }, { key: "api_key", value: "s" }],
      { authType: "apikey", authToken: "", authUsername: "", authPassword: "", authApiKeyName: " X-Key ", authApiKey: "s" },
    ],
    [
      "apikey member list takes only the value",
      "",
      { apikey: [{ key: "key", value: "X-Custom" }, { key: "value", value: "secret" }] },
      { authType: "apikey", authToken: "", authUsername: "", authPassword: "", authApiKey: "secret" },
    ],
    [
      "capitalised type",
      "BASIC_AUTH",
      '{"username":"u","password":"p"}',
      { authType: "basic", authToken: "", authUsername: "u", authPassword: "p" },
    ],
    [
      "a leading blank is not a type; content decides",
      " basic_auth",
      '{"username":"u","password":"p"}',
      { authType: "basic", authToken: "", authUsername: "u", authPassword: "p" },
    ],
    ["a JSON number as token text", "", "12345", none],
    ["basic type with nothing stored", "basic", "", { authType: "basic", authToken: "", authUsername: "", authPassword: "" }],
    ["unknown type and nothing stored", "digest", "", none],
    ["filled bearer object without a readable token", "", { bearer: { other: "x" } }, bearer("")],
    ["a list member without filled entries", "", { basic: [{ key: "username", value: "  " }] }, none],
    ["garbage", 5, { bearer: 7 }, none],
  ])("%s", (_name, type, auth, expected) => {
    expect(readAuth(type, auth)).toEqual(expected);
  });

  it.each<[string, unknown, unknown]>([
    ["no_auth with a token in the text", "no_auth", '{"token":"leftover"}'],
    ["none with a raw token", "none", "leftover"],
    ["NoAuth with basic credentials", "NoAuth", { username: "u", password: "p" }],
    ["an empty type whose record says noauth", "", { type: "noauth", bearer: [{ key: "token", value: "leftover" }] }],
  ])("an explicit none sends no credential: %s", (_name, type, auth) => {
    expect(readAuth(type, auth)).toEqual(none);
  });
});

describe("writeAuth", () => {
  const request = (patch: Partial<EditorRequest>): EditorRequest => ({
    ...newEditorRequest(),
    authToken: "t",
    authUsername: "u",
    authPassword: "p",
    authApiKeyName: "  X-Key  ",
    authApiKey: "k",
    ...patch,
  });

  it.each<[Partial<EditorRequest>, ReturnType<typeof writeAuth>]>([
    [{ authType: "none" }, { auth_type: "", auth: "", auth_send: "" }],
    [{ authType: "bearer" }, { auth_type: "bearer_token", auth: '{"token":"t"}', auth_send: "header" }],
    [{ authType: "basic", authPassword: undefined }, { auth_type: "basic_auth", auth: '{"username":"u","password":""}', auth_send: "header" }],
    [{ authType: "apikey" }, { auth_type: "api_key", auth: '{"key":"X-Key","value":"k"}', auth_send: "header" }],
    [{ authType: "apikey", authApiKeyName: undefined, authApiKey: undefined }, { auth_type: "api_key", auth: '{"key":"","value":""}', auth_send: "header" }],
  ])("%j", (patch, expected) => {
    expect(writeAuth(request(patch))).toEqual(expected);
  });

  it.each(["bearer", "basic", "apikey"] as const)("%s reads back what it wrote", (authType) => {
    const written = writeAuth(request({ authType }));
    expect(readAuth(written.auth_type, written.auth).authType).toBe(authType);
  });
});
