import { describe, expect, it } from "vitest";
import { type BodyFieldRow, type EditorRequest, newEditorRequest } from "./editor_request";
import { buildMultipartParts, buildRequestBody } from "./request_body";
import { substituteVariables } from "./substitute_variables";

const sub = (t: string) =>
  substituteVariables(t, [
    { name: "name", value: 'say "hi"' },
    { name: "field", value: "f name" },
    { name: "dir", value: "/should/not/apply" },
  ]);

const req = (patch: Partial<EditorRequest>): EditorRequest => ({ ...newEditorRequest("r", "POST"), ...patch });
const field = (patch: Partial<BodyFieldRow>): BodyFieldRow => ({
  id: Math.random().toString(36),
  key: "k",
  value: "v",
  enabled: true,
  fieldType: "text",
  ...patch,
});

describe("buildRequestBody", () => {
  it.each<[string, Partial<EditorRequest>, ReturnType<typeof buildRequestBody>]>([
    [
      "json with a comment and a trailing comma is minified, then substituted",
      { bodyType: "json", body: ' {\n  "n": "{{name}}", // who\n  "id": 12345678901234567890,\n}\n' },
      { body: '{"n":"say "hi"","id":12345678901234567890}', contentType: "application/json" },
    ],
    [
      "a bare placeholder value is sent trimmed, not minified",
      { bodyType: "json", body: ' {"a": {{field}} } // c ' },
      { body: '{"a": f name } // c', contentType: "application/json" },
    ],
    ["a blank json body", { bodyType: "json", body: "  \n" }, { body: null }],
    ["json on a GET", { method: "GET", bodyType: "json", body: '{"a":1}' }, { body: null }],
    ["json on HEAD", { method: "HEAD", bodyType: "json", body: '{"a":1}' }, { body: null }],
    ["kind none on a POST", { bodyType: "none", body: '{"a":1}' }, { body: null }],
    [
      "form rows substituted and encoded; a file row sends its name",
      {
        method: "DELETE",
        bodyType: "form_urlencoded",
        bodyFields: [
          field({ key: "{{field}}", value: "a&b {{name}}" }),
          field({ key: "off", enabled: false }),
          field({ key: "  " }),
          field({ key: "up", value: "x.png", fieldType: "file", filePath: "/home/ann/x.png" }),
        ],
      },
      { body: "f+name=a%26b+say+%22hi%22&up=x.png", contentType: "application/x-www-form-urlencoded" },
    ],
    ["a form without usable rows", { bodyType: "form_urlencoded", bodyFields: [field({ key: "" })] }, { body: null }],
    [
      "multipart: a file row without a path was the only row",
      { bodyType: "multipart", bodyFields: [field({ fieldType: "file", value: "a.txt" })] },
      { body: null },
    ],
  ])("%s", (_name, patch, expected) => {
    expect(buildRequestBody(req(patch), sub)).toEqual(expected);
  });

  it("multipart gives the parts alone", () => {
    const prepared = buildRequestBody(
      req({ method: "PATCH", bodyType: "multipart", bodyFields: [field({ key: "{{field}}", value: "{{name}}" })] }),
      sub,
    );
    expect(prepared).toEqual({ body: null, multipartParts: [{ kind: "text", fieldName: "f name", value: 'say "hi"' }] });
  });
});

describe("buildMultipartParts", () => {
  it("substitutes names and text values but never file paths or names", () => {
    const parts = buildMultipartParts(
      [
        field({ key: "doc", value: "", fieldType: "file", filePath: "  {{dir}}/report.pdf" }),
        field({ key: "named", value: "{{name}}.txt", fieldType: "file", filePath: "/p/q.txt" }),
        field({ key: "nopath", fieldType: "file", filePath: "   " }),
        field({ key: "{{field}} ", value: "{{name}}" }),
        field({ key: "off", enabled: false }),
      ],
      sub,
    );
    expect(parts).toEqual([
      { kind: "file", fieldName: "doc", filePath: "{{dir}}/report.pdf", fileName: "report.pdf" },
      { kind: "file", fieldName: "named", filePath: "/p/q.txt", fileName: "{{name}}.txt" },
      { kind: "text", fieldName: "f name ", value: 'say "hi"' },
    ]);
  });
});
