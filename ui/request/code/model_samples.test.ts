import { describe, expect, it } from "vitest";
import { requestModelSample, requestTypeNameOf, responseModelSample, responseTypeNameOf } from "./model_samples";

describe("model samples", () => {
  it.each([
    ["json with comments and a trailing comma", "json", '{\n  // id\n  "id": 1,\n}', '{"id":1}'],
    ["json kind holding no JSON", "json", "not json", null],
    ["the literal null", "json", "null", null],
    ["a form body", "form_urlencoded", '{"id":1}', null],
  ] as const)("request sample of %s", (_, bodyType, body, expected) => {
    expect(requestModelSample({ bodyType, body })).toBe(expected);
  });

  it.each([
    ["object with data and meta", '{"data":{"id":1},"meta":{"page":1}}', '{"id":1}'],
    ["array whose first element has data", '[{"data":1}]', '[{"data":1}]'],
    ["object whose data is null", '{"data":null}', "null"],
    ["the literal null", "null", null],
    ["plain text", "<html>", null],
  ])("response sample of %s", (_, body, expected) => {
    expect(responseModelSample({ body })).toBe(expected);
  });

  it.each([
    ["Get user #1", "Getuser1Request", "Getuser1Response"],
    ["  ملف  ", "RequestBody", "ResponseBody"],
    ["", "RequestBody", "ResponseBody"],
  ])("type names of %j", (name, requestName, responseName) => {
    expect(requestTypeNameOf({ name })).toBe(requestName);
    expect(responseTypeNameOf({ name })).toBe(responseName);
  });
});
