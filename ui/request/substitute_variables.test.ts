import { describe, expect, it } from "vitest";
import { findUnresolvedVariables, substituteVariables } from "./substitute_variables";
import { apiKeyHeaderName } from "./api_key_header";

const vars = [
  { name: "host", value: "first.test" },
  { name: "host", value: "api.test" },
  { name: "token", value: "{{host}}" },
  { name: "price", value: "$1 and $&" },
  { name: "Case", value: "upper" },
];

describe("substituteVariables", () => {
  it.each([
    ["the later duplicate wins", "https://{{host}}/a", "https://api.test/a"],
    ["blanks inside the braces", "{{ host }}", "api.test"],
    ["unknown name loses its blanks", "{{  missing }}", "{{missing}}"],
    ["a value is inserted as stored, not resolved again", "Bearer {{token}}", "Bearer {{host}}"],
    ["dollar patterns are not interpreted", "{{price}}", "$1 and $&"],
    ["names compare with case", "{{case}} {{Case}}", "{{case}} upper"],
    ["two words make no placeholder", "{{two words}}", "{{two words}}"],
    ["several in one text", "{{host}}:{{host}}", "api.test:api.test"],
  ])("%s", (_name, text, expected) => {
    expect(substituteVariables(text, vars)).toBe(expected);
  });

  it("an empty list returns the text unchanged, blanks included", () => {
    expect(substituteVariables("{{ a }}", [])).toBe("{{ a }}");
    expect(substituteVariables("", vars)).toBe("");
  });

  it("a variable whose name holds a blank can never be referred to", () => {
    expect(substituteVariables("{{my var}} {{ my }}", [{ name: "my var", value: "x" }])).toBe("{{my var}} {{my}}");
  });
});

describe("findUnresolvedVariables", () => {
  it.each([
    ["https://{{host}}/{{ id }}?q={{host}}", ["host", "id"]],
    ["{{two words}} {{}} {{ }}", []],
    ["plain", []],
  ])("%j", (text, expected) => {
    expect(findUnresolvedVariables(text)).toEqual(expected);
  });
});

describe("apiKeyHeaderName", () => {
  it.each([
    [undefined, "X-API-Key"],
    ["   ", "X-API-Key"],
    ["  X-Token ", "X-Token"],
    ["{{name}}", "{{name}}"],
  ])("%j gives %j", (name, expected) => {
    expect(apiKeyHeaderName(name)).toBe(expected);
  });
});
