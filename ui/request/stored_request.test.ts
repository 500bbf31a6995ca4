import { describe, expect, it } from "vitest";
import {
  exampleStubEditorRequest,
  exampleToEditorRequest,
  toEditorRequest,
  toEditorRequestWithUrlParams,
  toSavedRequestPayload,
} from "./stored_request";
import { isSameRequest } from "./same_request";

const saved = {
  id: 17,
  name: "List users",
  method: "post",
  url: "https://api.test/users?page=2",
  params: '[{"key":"page","value":"2","disabled":false,"order":1,"status":1,"description":"which page"}]',
  headers: [{ key: "Accept", value: "application/json" }, { "X-Off": "1", status: 0 }],
  body_type: "json",
  body: JSON.stringify('{\n  "id": 12345678901234567890, // big\n  "name": "{{user}}"\n}'),
  auth_type: "bearer_token",
  auth: '{"token":"{{token}}"}',
  auth_send: "header",
};

describe("toEditorRequest", () => {
  it("reads every part of a stored request", () => {
    const r = toEditorRequest(saved);
    expect(r).toMatchObject({
      id: "srv:17",
      type: "request",
      name: "List users",
      method: "POST",
      url: "https://api.test/users?page=2",
      bodyType: "json",
      body: '{\n  "id": 12345678901234567890, // big\n  "name": "{{user}}"\n}',
      authType: "bearer",
      authToken: "{{token}}",
    });
    expect(r.params.map(({ key, value, enabled, comment }) => ({ key, value, enabled, comment }))).toEqual([
      { key: "page", value: "2", enabled: true, comment: "which page" },
    ]);
    expect(r.headers.map(({ key, enabled }) => [key, enabled])).toEqual([
      ["Accept", true],
      ["X-Off", false],
    ]);
  });

  it("takes a given id and tolerates a record of nothing", () => {
    expect(toEditorRequest(saved, "tab-1").id).toBe("tab-1");
    expect(toEditorRequest({})).toMatchObject({
      method: "GET",
      url: "",
      name: "",
      params: [],
      bodyType: "none",
      authType: "none",
      authToken: "",
    });
  });

  it("re-derives parameters from the URL", () => {
    const r = toEditorRequestWithUrlParams({ ...saved, url: "https://api.test/users?page=3&q=a+b" });
    expect(r.params.map(({ key, value, comment }) => [key, value, comment])).toEqual([
      ["page", "3", "which page"],
      ["q", "a b", ""],
    ]);
  });
});

describe("round trip", () => {
  it("stored form -> editor -> stored form keeps rows, comments, body and authorisation", () => {
    const payload = toSavedRequestPayload(toEditorRequest(saved));
    expect(payload).toEqual({
      name: "List users",
      method: "POST",
      url: "https://api.test/users?page=2",
      params: '[{"key":"page","value":"2","disabled":false,"order":1,"status":1,"description":"which page"}]',
      body_type: "json",
      body: '{\n  "id": 12345678901234567890, // big\n  "name": "{{user}}"\n}',
      headers:
        '[{"key":"Accept","value":"application/json","disabled":false,"order":1,"status":1},' +
        '{"key":"X-Off","value":"1","disabled":true,"order":2,"status":0}]',
      auth_type: "bearer_token",
      auth: '{"token":"{{token}}"}',
      auth_send: "header",
    });
    expect(Object.keys(payload)).toEqual([
      "name",
      "method",
      "url",
      "params",
      "body_type",
      "body",
      "headers",
      "auth_type",
      "auth",
      "auth_send",
    ]);
    expect(isSameRequest(toEditorRequest(payload), toEditorRequest(saved))).toBe(true);
  });

  it("keeps multipart fields and their kinds, but not local paths", () => {
    const first = toEditorRequest({
      method: "PUT",
      body_type: "multipart_form",
      body: '[{"key":"doc","value":"a.pdf","type":"file"},{"key":"note","value":"hi","status":0}]',
    });
    first.bodyFields[0].filePath = "/home/me/a.pdf";
    const payload = toSavedRequestPayload(first);
    expect(payload.body).not.toContain("/home/me");
    const again = toEditorRequest(payload);
    expect(again.bodyType).toBe("multipart");
    expect(again.bodyFields.map(({ key, value, fieldType, enabled }) => [key, value, fieldType, enabled])).toEqual([
      ["doc", "a.pdf", "file", true],
      ["note", "hi", "text", false],
    ]);
  });

  it("a request marked as having no authorisation stores none", () => {
    const r = toEditorRequest({ auth_type: "no_auth", auth: '{"token":"left"}' });
    expect(r.authType).toBe("none");
    expect(toSavedRequestPayload(r)).toMatchObject({ auth_type: "", auth: "", auth_send: "" });
  });
});

describe("examples", () => {
  const example = {
    id: 5,
    name: "Created",
    method: "",
    url: "",
    params: "[]",
    headers: '[{"key":"X","value":"1"}]',
    body_type: "json",
    body: '{"a":1}',
  };

  it("takes the parent's method and URL when its own are empty and never carries authorisation", () => {
    const r = exampleToEditorRequest(example, "delete", "https://api.test/x");
    expect(r).toMatchObject({
      id: "ex:5",
      name: "Created",
      method: "DELETE",
      url: "https://api.test/x",
      bodyType: "json",
      body: '{"a":1}',
      authType: "none",
      authToken: "",
    });
    expect(r.headers).toHaveLength(1);
    expect(r.authUsername).toBeUndefined();
  });

  it("keeps its own method and URL", () => {
    expect(exampleToEditorRequest({ ...example, method: "patch", url: "/own" }, "GET", "/parent")).toMatchObject({
      method: "PATCH",
      url: "/own",
    });
    expect(exampleToEditorRequest({ id: 1 }).url).toBe("");
  });

  it("a stub has the head but no rows or body", () => {
    expect(exampleStubEditorRequest(example, "POST", "/p")).toEqual({
      id: "ex:5",
      type: "request",
      name: "Created",
      method: "POST",
      url: "/p",
      params: [],
      headers: [],
      body: "",
      bodyFields: [],
      bodyType: "none",
      authType: "none",
      authToken: "",
    });
  });
});
