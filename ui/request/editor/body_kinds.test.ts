import { describe, expect, it } from "vitest";
import type { BodyFieldRow, BodyType } from "../editor_request";
import { beautifyBody, convertToJson, rowsFromBodyText, switchBodyType } from "./body_kinds";

const row = (key: string, value: string, over: Partial<BodyFieldRow> = {}): BodyFieldRow => ({
  id: key,
  key,
  value,
  enabled: true,
  fieldType: "text",
  ...over,
});
const pairs = (rows: BodyFieldRow[] | undefined) => (rows ?? []).map((r) => [r.key, r.value]);
const request = (bodyType: BodyType, body = "", bodyFields: BodyFieldRow[] = []) => ({ bodyType, body, bodyFields });

describe("switchBodyType", () => {
  it("JSON to multipart and back gives rows and then a compact object of texts", () => {
    const toForm = switchBodyType(request("json", '{"a": 1, "b": {"c": [true]}}'), "multipart");
    expect(toForm.body).toBe("");
    expect(pairs(toForm.bodyFields)).toEqual([
      ["a", "1"],
      ["b", '{"c":[true]}'],
    ]);
    const back = switchBodyType(request("multipart", "", toForm.bodyFields), "json");
    expect(back.body).toBe('{"a":"1","b":"{\\"c\\":[true]}"}');
  });

  it("keeps a 20-digit number and the text's member order when reading rows", () => {
    const patch = switchBodyType(request("json", '{"9": 1, "id": 12345678901234567890123, "1": 2}'), "form_urlencoded");
    expect(pairs(patch.bodyFields)).toEqual([
      ["9", "1"],
      ["id", "12345678901234567890123"],
      ["1", "2"],
    ]);
  });

  it.each<[string, BodyType, BodyType]>([
    ["json to json, comments included", "json", "json"],
    ["multipart to multipart", "multipart", "multipart"],
    ["json to none", "json", "none"],
  ])("%s only reports the kind", (_name, from, to) => {
    expect(switchBodyType(request(from, "{ // c\n}", [row("a", "1")]), to)).toEqual({ bodyType: to });
  });

  it("multipart to form keeps the rows, file rows with their names", () => {
    const rows = [row("a", "1"), row("doc", "scan.png", { fieldType: "file", filePath: "/x/scan.png" }), row("c", "3", { enabled: false })];
    const patch = switchBodyType(request("multipart", "", rows), "form_urlencoded");
    expect(patch.bodyFields).toBe(rows);
  });

  it.each([
    ["an array of plain values", "[1, 2]"],
    ["a number", "42"],
    ["text that does not parse", "{nope"],
    ["a blank body", "   "],
  ])("%s becomes one empty row, and back to JSON an empty object", (_name, body) => {
    const patch = switchBodyType(request("json", body), "multipart");
    expect(patch.bodyFields).toHaveLength(1);
    expect(patch.bodyFields?.[0]).toMatchObject({ key: "", value: "", enabled: true, fieldType: "text" });
    expect(switchBodyType(request("multipart", "", []), "json").body).toBe("{}");
  });

  it("builds the JSON from enabled rows with a key, untrimmed, a later key winning", () => {
    const rows = [row("a", "1"), row(" a ", "2"), row("a", "3"), row("", "x"), row("off", "y", { enabled: false })];
    expect(switchBodyType(request("form_urlencoded", "", rows), "json").body).toBe('{"a":"3"," a ":"2"}');
  });

  it("reads stored rows from a JSON array body", () => {
    const body = JSON.stringify([{ key: "k", value: "v", type: "file" }]);
    const patch = switchBodyType(request("json", body), "multipart");
    expect(patch.bodyFields?.[0]).toMatchObject({ key: "k", value: "v", fieldType: "file" });
  });
});

describe("convertToJson", () => {
  it("turns unquoted keys, single-quoted values and bare words into JSON", () => {
    const text = "{name: 'O\\'Brien \"x\"', age: 42, ok: true, gone: null, ratio: -1.5e3, city: New York, // note\n tags: [1]}";
    expect(JSON.parse(convertToJson(text)!)).toEqual({
      name: "O\\'Brien \"x\"",
      age: 42,
      ok: true,
      gone: null,
      ratio: -1500,
      city: "New York",
      tags: [1],
    });
  });

  it.each([
    ["JSON with comments and a trailing comma", '{"a": 1, /* c */ "b": [2,],}', '{\n  "a": 1,\n  "b": [\n    2\n  ]\n}'],
    ["a 20-digit number stays whole", '{"n": 12345678901234567890}', '{\n  "n": 12345678901234567890\n}'],
  ])("%s", (_name, text, expected) => expect(convertToJson(text)).toBe(expected));

  it.each([[""], ["   "], ["{a: "], ["just words"]])("gives nothing for %j", (text) => {
    expect(convertToJson(text)).toBeNull();
  });
});

describe("beautifyBody", () => {
  it.each([
    ["", "{}"],
    ['{"n":12345678901234567890,"a":[1]}', '{\n  "n": 12345678901234567890,\n  "a": [\n    1\n  ]\n}'],
    ['{"a": 1 // drop me\n}', '{\n  "a": 1\n}'],
    ["not json", null],
  ])("%j", (body, expected) => expect(beautifyBody(body)).toBe(expected));
});

describe("rowsFromBodyText", () => {
  it("keeps text values as they are and gives each row a new id", () => {
    const rows = rowsFromBodyText('{"s": "{{token}}", "t": "x"}');
    expect(pairs(rows)).toEqual([
      ["s", "{{token}}"],
      ["t", "x"],
    ]);
    expect(rows[0].id).not.toBe(rows[1].id);
  });
});
