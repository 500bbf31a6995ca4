import { describe, expect, it } from "vitest";
import type { BodyFieldRow, BodyType } from "./editor_request";
import { bodyFieldsToJson, jsonToBodyFields, readBody, readBodyType, writeBody, writeBodyType } from "./stored_body";

const fieldsOf = (rows: BodyFieldRow[]) => rows.map(({ key, value, enabled, fieldType }) => ({ key, value, enabled, fieldType }));

describe("body kinds", () => {
  it.each([
    [undefined, "none"],
    ["", "none"],
    ["NONE", "none"],
    ["json", "json"],
    ["XML", "json"],
    ["text", "json"],
    ["graphql", "json"],
    ["multipart-form", "multipart"],
    ["MultipartForm", "multipart"],
    ["x-www-form-urlencoded", "form_urlencoded"],
    ["form_url_uncode", "form_urlencoded"],
    ["form", "form_urlencoded"],
  ])("readBodyType(%j) is %s", (stored, expected) => {
    expect(readBodyType(stored)).toBe(expected);
  });

  it("writes every kind in the stored spelling and reads it back", () => {
    const kinds: BodyType[] = ["none", "json", "multipart", "form_urlencoded"];
    expect(kinds.map(writeBodyType)).toEqual(["none", "json", "multipart_form", "form_url_encoded"]);
    expect(kinds.map((k) => readBodyType(writeBodyType(k)))).toEqual(kinds);
  });
});

describe("readBody", () => {
  const kvList = '[{"key":"a","value":"1"},{"key":"b","value":"2","disabled":true}]';

  it.each<[string, unknown, BodyType, string]>([
    ["kind none ignores what is stored", '{"a":1}', "none", ""],
    ["blank text", "   ", "json", ""],
    ["commented JSON is kept as typed", ' {"a": 1} // c ', "json", '{"a": 1} // c'],
    ["quoted twice", JSON.stringify(JSON.stringify('{"a":1}')), "json", '{"a":1}'],
    ["quoted to a blank", '"  "', "json", ""],
    ["parsed object", { a: 1, b: [true] }, "json", '{\n  "a": 1,\n  "b": [\n    true\n  ]\n}'],
    ["key/value list in a json kind", kvList, "json", '{\n  "a": "1"\n}'],
    ["row kind with an object", '{"a":"1"}', "multipart", ""],
    ["number", 5, "json", ""],
  ])("%s", (_name, stored, kind, body) => {
    expect(readBody(stored, kind).body).toBe(body);
  });

  it("a body quoted six times keeps one level of quoting", () => {
    let stored = '{"a":1}';
    for (let i = 0; i < 6; i++) stored = JSON.stringify(stored);
    expect(readBody(stored, "json").body).toBe(JSON.stringify('{"a":1}'));
  });

  it("a key/value list in the json kind gives the rows as fields", () => {
    expect(fieldsOf(readBody(kvList, "json").bodyFields)).toEqual([
      { key: "a", value: "1", enabled: true, fieldType: "text" },
      { key: "b", value: "2", enabled: false, fieldType: "text" },
    ]);
  });

  it("an object body also gives one field per member", () => {
    const read = readBody('{"a": 1, "b": {"c": 2}} // c', "json");
    expect(fieldsOf(read.bodyFields)).toEqual([
      { key: "a", value: "1", enabled: true, fieldType: "text" },
      { key: "b", value: '{"c":2}', enabled: true, fieldType: "text" },
    ]);
  });

  it.each<[string, unknown]>([
    ["JSON text", '[{"key":"f","value":"a.png","type":"file"}]'],
    ["parsed list", [{ key: "f", value: "a.png", type: "file" }]],
  ])("a row kind reads its fields from a %s", (_name, stored) => {
    const read = readBody(stored, "form_urlencoded");
    expect(read.body).toBe("");
    expect(fieldsOf(read.bodyFields)).toEqual([{ key: "f", value: "a.png", enabled: true, fieldType: "file" }]);
  });

  it("a parsed object under a row kind gives no fields", () => {
    expect(readBody({ a: "1" }, "multipart")).toEqual({ body: "", bodyFields: [] });
  });
});

describe("writing bodies", () => {
  const fields: BodyFieldRow[] = [
    { id: "1", key: "a", value: "1", enabled: true, fieldType: "text" },
    { id: "2", key: "a", value: "2", enabled: true, fieldType: "text" },
    { id: "3", key: "off", value: "x", enabled: false, fieldType: "text" },
    { id: "4", key: " ", value: "blank key", enabled: true, fieldType: "text" },
    { id: "5", key: "f", value: "pic.png", enabled: true, fieldType: "file", filePath: "/p/pic.png" },
  ];

  it("bodyFieldsToJson takes enabled keyed rows, the later duplicate winning", () => {
    expect(bodyFieldsToJson(fields, false)).toBe('{"a":"2","f":"pic.png"}');
    expect(bodyFieldsToJson(fields, true)).toBe('{\n  "a": "2",\n  "f": "pic.png"\n}');
  });

  it("writeBody keeps comments of a json body and writes row kinds as rows", () => {
    const body = '{\n  "a": 1 // keep\n}';
    expect(writeBody({ bodyType: "json", body, bodyFields: [] })).toBe(body);
    expect(writeBody({ bodyType: "none", body, bodyFields: fields })).toBe("");
    const rows = JSON.parse(writeBody({ bodyType: "multipart", body, bodyFields: fields }));
    expect(rows).toHaveLength(5);
    expect(rows[4]).toEqual({ key: "f", value: "pic.png", type: "file", disabled: false, order: 5, status: 1 });
  });

  it.each([
    ["", 0],
    ["nope", 0],
    ["42", 0],
    ['[{"key":"k","value":"v"}]', 1],
    ['{"x":1,"y":null}', 2],
  ])("jsonToBodyFields(%j) has %i rows", (text, count) => {
    expect(jsonToBodyFields(text)).toHaveLength(count);
  });
});
