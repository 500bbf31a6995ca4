import { describe, expect, it } from "vitest";
import { newEditorRequest, type EditorRequest, type KeyValueRow } from "../editor_request";
import { basicCredentials, prepareHeadersAndBody } from "./prepare_send";

const row = (key: string, value: string, enabled = true): KeyValueRow => ({ id: key + value, key, value, enabled });

function prepared(patch: Partial<EditorRequest>, envs = [] as { name: string; value: string }[]) {
  const request = { ...newEditorRequest(), url: "http://h/", ...patch };
  return prepareHeadersAndBody(request, request.bodyFields, envs);
}

describe("headers and authorisation", () => {
  it.each<[string, Partial<EditorRequest>, Record<string, string>]>([
    ["keys differing in case join into one", { headers: [row("X-Tag", "a"), row("x-tag", "b")] }, { "x-tag": "a, b" }],
    [
      "a Content-Type row wins over the body's type",
      { method: "POST", bodyType: "json", body: '{"a": 1}', headers: [row("CONTENT-type", "application/vnd+json")] },
      { "content-type": "application/vnd+json" },
    ],
    ["a JSON body names its type", { method: "POST", bodyType: "json", body: '{"a": 1}' }, { "content-type": "application/json" }],
    ["disabled rows are left out", { headers: [row("A", "1", false)] }, {}],
    [
      "an empty bearer token sends the Authorization row",
      { authType: "bearer", authToken: "", headers: [row("Authorization", "Token abc")] },
      { authorization: "Token abc" },
    ],
    [
      "a bearer token replaces the row",
      { authType: "bearer", authToken: "{{t}}", headers: [row("authorization", "Token abc")] },
      { authorization: "Bearer secret" },
    ],
    ["a token of an empty variable still sends Bearer", { authType: "bearer", authToken: "{{empty}}" }, { authorization: "Bearer" }],
    ["basic without a password", { authType: "basic", authUsername: "ann" }, { authorization: "Basic " + btoa("ann:") }],
    ["an API key under a blank name", { authType: "apikey", authApiKeyName: "  ", authApiKey: "k1" }, { "x-api-key": "k1" }],
  ])("%s", (_label, patch, headers) => {
    expect(prepared(patch, [{ name: "t", value: "secret" }, { name: "empty", value: "" }]).headers).toEqual(headers);
  });

  it.each([
    ["a space in a key", { headers: [row("Bad Key", "v")] }],
    ["a line break in a value", { headers: [row("X", "a\nb")] }],
    ["a character beyond Latin-1 in a value", { headers: [row("X", "snow ☃")] }],
  ])("fails on %s", (_label, patch) => {
    expect(() => prepared(patch)).toThrow();
  });

  it.each([
    ["Latin-1 stays one byte per character", "jos\u00e9", "pw", btoa("jos\u00e9:pw")],
    ["beyond Latin-1 is UTF-8", "\u0645\u0631\u06cc\u0645", "\u{1F511}", Buffer.from("\u0645\u0631\u06cc\u0645:\u{1F511}", "utf8").toString("base64")],
  ])("basic credentials: %s", (_label, user, password, expected) => {
    expect(basicCredentials(user, password)).toBe(expected);
  });
});

describe("body", () => {
  it("passes multipart parts on and no text body", () => {
    const fields = [{ id: "1", key: "note", value: "hi", enabled: true, fieldType: "text" as const }];
    const result = prepared({ method: "POST", bodyType: "multipart", bodyFields: fields });
    expect(result).toEqual({ headers: {}, body: "", multipartParts: [{ kind: "text", fieldName: "note", value: "hi" }] });
  });
});
