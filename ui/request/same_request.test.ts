import { describe, expect, it } from "vitest";
import { deepClone, type EditorRequest, newEditorRequest } from "./editor_request";
import { isSameRequest } from "./same_request";
import { toExamplePayload } from "./example_payload";

const base: EditorRequest = {
  ...newEditorRequest("Users", "POST"),
  url: "https://x.test",
  params: [
    { id: "1", key: "a", value: "1", enabled: true },
    { id: "2", key: "b", value: "2", enabled: true },
  ],
  bodyType: "json",
  body: '{"a":1}',
  bodyFields: [{ id: "f", key: "up", value: "", enabled: true, fieldType: "file" }],
};

describe("isSameRequest", () => {
  it.each<[string, (r: EditorRequest) => void, boolean]>([
    ["a new row id", (r) => (r.params[0].id = "other"), true],
    ["a blank at the end of the name", (r) => (r.name += " "), true],
    ["re-indented JSON body", (r) => (r.body = '{\n  "a": 1\n}'), true],
    ["an empty comment against none", (r) => (r.params[0].comment = ""), true],
    ["rows in another order", (r) => r.params.reverse(), false],
    ["a local file chosen", (r) => (r.bodyFields[0].filePath = "/home/ann/a.png"), false],
    ["a comment added to the body", (r) => (r.body = '{"a":1} // c'), false],
    ["a larger integer", (r) => (r.body = '{"a":10000000000000000001}'), false],
    ["the method", (r) => (r.method = "PUT"), false],
    ["a basic password", (r) => (r.authPassword = "x"), false],
  ])("%s: %s", (_name, change, same) => {
    const copy = deepClone(base);
    change(copy);
    expect(isSameRequest(base, copy)).toBe(same);
  });

  it("compares a text body of another kind as typed", () => {
    const form = { ...deepClone(base), bodyType: "form_urlencoded" as const };
    expect(isSameRequest(form, { ...form, body: '{\n  "a": 1\n}' })).toBe(false);
  });
});

describe("toExamplePayload", () => {
  it("carries rows and body but no authorisation, and the response only when given", () => {
    const request = { ...deepClone(base), authType: "bearer" as const, authToken: "secret" };
    const payload = toExamplePayload(request);
    expect(payload).toEqual({
      method: "POST",
      url: "https://x.test",
      params:
        '[{"key":"a","value":"1","disabled":false,"order":1,"status":1},{"key":"b","value":"2","disabled":false,"order":2,"status":1}]',
      body_type: "json",
      body: '{"a":1}',
      headers: "[]",
    });
    expect(JSON.stringify(payload)).not.toContain("secret");
    const withResponse = toExamplePayload(request, {
      status: 201,
      statusText: "Created",
      ok: true,
      timeMs: 1,
      sizeBytes: 2,
      headers: {},
      body: "{ }",
      contentType: "application/json",
    });
    expect(withResponse.response).toBe("{}");
    expect(JSON.parse(withResponse.response_info as string)).toMatchObject({ status: 201, message: "Created" });
    expect(Object.keys(withResponse)).toEqual(["method", "url", "params", "body_type", "body", "headers", "response", "response_info"]);
  });
});
