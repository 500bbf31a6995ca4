import { describe, expect, it } from "vitest";
import {
  hasJsonComments,
  keepCommentedText,
  minifyJsonBody,
  normalizeJsonBody,
  parseJsonWithComments,
  parseJsonc,
  prettyJson,
  prettyJsonUnlessCommented,
  sameJsonValue,
  stripJsonComments,
} from "./commented_json";

describe("parseJsonc", () => {
  it.each([
    ['{\n  "a": 1, // one\n  "b": [2, 3,],\n}', { a: 1, b: [2, 3] }],
    ['{"url": "http://x.test/a//b", "glob": "src/**/*.ts"}', { url: "http://x.test/a//b", glob: "src/**/*.ts" }],
    ['{"s": "a,]", "t": "b,}"}', { s: "a,]", t: "b,}" }],
    ['{"a": "q\\"//x"} // tail', { a: 'q"//x' }],
    ['[1, 2] /* unclosed', [1, 2]],
    ["42", 42],
    ['"text"', "text"],
    ["null", null],
    ["   ", null],
    ["not json", null],
    ["{'a': 1}", null],
    ['{"a": 1} /* ok */ extra', null],
  ])("%j", (text, expected) => {
    expect(parseJsonc(text)).toEqual(expected);
  });

  it("never throws on odd input", () => {
    expect(parseJsonc(undefined)).toBeNull();
    expect(parseJsonc(12)).toBeNull();
    expect(parseJsonc("[".repeat(100000))).toBeNull();
  });

  it("reads a long string that is unclosed or holds a raw line break as not JSON, without stalling", () => {
    const long = "a".repeat(5000);
    expect(parseJsonc(`{"name": "${long}`)).toBeNull();
    expect(parseJsonc(`{"name": "${long}\nmore"}`)).toBeNull();
    expect(normalizeJsonBody(`{"name": "${long}`)).toBe(`{"name": "${long}`);
    expect(parseJsonc(`{"name": "${long}\\n"}`)).toEqual({ name: long + "\n" });
  });

  it("parseJsonWithComments passes the parse error on", () => {
    expect(() => parseJsonWithComments("{oops}")).toThrow(SyntaxError);
  });

  it("keeps a member named __proto__ as a member", () => {
    const value = parseJsonc('{"__proto__": {"x": 1}}') as Record<string, unknown>;
    expect(Object.keys(value)).toEqual(["__proto__"]);
    expect(Object.getPrototypeOf(value)).toBe(Object.prototype);
  });
});

describe("stripJsonComments", () => {
  it.each([
    ["keeps the line feed after a line comment and drops an unclosed block", '{"a":1} // c\n{"b":2} /* open', '{"a":1} \n{"b":2} '],
    ["an escaped backslash ends the string before a comment", '["a\\\\"//c\n]', '["a\\\\"\n]'],
    ["an escaped quote does not end the string", '["a\\"//x"]', '["a\\"//x"]'],
    ["an unclosed string keeps the rest", '{"a": "x // y', '{"a": "x // y'],
    ["a block comment between tokens", '[1/* a */,/**/2]', "[1,2]"],
    ["a lone slash is kept", "1 / 2", "1 / 2"],
  ])("%s", (_name, text, expected) => {
    expect(stripJsonComments(text)).toBe(expected);
  });
});

describe("printing", () => {
  it("pretty-prints without the comments and minifies for sending", () => {
    const body = '{\n  "a": 1, // one\n  "b": {"c": [true, null],},\n}';
    expect(prettyJson(body)).toBe('{\n  "a": 1,\n  "b": {\n    "c": [\n      true,\n      null\n    ]\n  }\n}');
    expect(minifyJsonBody(body)).toBe('{"a":1,"b":{"c":[true,null]}}');
  });

  it("matches the standard writer's layout for empty containers and scalars", () => {
    const value = { a: [], b: {}, c: "x", d: -1.5e3 };
    expect(prettyJson(JSON.stringify(value))).toBe(JSON.stringify(value, null, 2));
    expect(prettyJson("42")).toBe("42");
    expect(prettyJson('"hi"')).toBe('"hi"');
  });

  it.each([["null"], [""], ["nope"]])("prettyJson(%j) is null", (text) => {
    expect(prettyJson(text)).toBeNull();
  });

  it("keeps every digit of large numbers", () => {
    const body = '{"id": 12345678901234567890, "f": 0.10000000000000000001, "e": 1E400}';
    expect(minifyJsonBody(body)).toBe('{"id":12345678901234567890,"f":0.10000000000000000001,"e":1E400}');
    expect(prettyJson(body)).toContain('"id": 12345678901234567890');
    expect(normalizeJsonBody(body)).toBe('{"id":12345678901234567890,"f":0.10000000000000000001,"e":1E400}');
  });

  it("a repeated member keeps its first place and its last value", () => {
    expect(minifyJsonBody('{"a":1,"b":2,"a":3}')).toBe('{"a":3,"b":2}');
  });

  it("minifyJsonBody leaves text that is not JSON unchanged", () => {
    expect(minifyJsonBody('{"a": {{value}} } // c')).toBe('{"a": {{value}} } // c');
  });
});

describe("comment detection and display", () => {
  it.each([
    ['{"u": "http://x.test"}', false],
    ['{"g": "/*.ts"}', false],
    ['{"a": 1} // c', true],
    ['{"a": /* c */ 1}', true],
  ])("hasJsonComments(%j) is %s", (text, expected) => {
    expect(hasJsonComments(text)).toBe(expected);
  });

  it.each([
    ['  {"a": 1} // keep\n', '  {"a": 1} // keep\n'],
    ['{"a":1}', '{\n  "a": 1\n}'],
    ["plain text", "plain text"],
    ["   ", "   "],
  ])("prettyJsonUnlessCommented(%j)", (text, expected) => {
    expect(prettyJsonUnlessCommented(text)).toBe(expected);
  });
});

describe("keepCommentedText", () => {
  const commented = '{\n  "a": 1, // why\n  "b": "x"\n}';
  it.each([
    ["same value minified", commented, '{"a":1,"b":"x"}', commented],
    ["same value as an object", commented, { a: 1, b: "x" }, commented],
    ["same value with other escapes", '{"b": "\\u00e9"} // c', '{"b":"é"}', '{"b": "\\u00e9"} // c'],
    ["a member differs", commented, '{"a":2,"b":"x"}', '{"a":2,"b":"x"}'],
    ["old text without comments", '{"a":1}', '{"a":1}', '{"a":1}'],
    ["old text without comments, new differs", '{"a":1}', '{"a":5}', '{"a":5}'],
    ["new missing", commented, undefined, commented],
    ["new empty", commented, "", commented],
    ["old blank", "  ", '{"a":1}', '{"a":1}'],
    ["old not a text, new missing", 7, null, 7],
  ])("%s", (_name, oldText, newValue, expected) => {
    expect(keepCommentedText(oldText, newValue)).toEqual(expected);
  });

  it("keeps the digits of a large number when the service answers with a parsed value", () => {
    const old = '{"id": 12345678901234567890} // c';
    expect(keepCommentedText(old, JSON.parse('{"id":12345678901234567890}'))).toBe(old);
    expect(keepCommentedText(old, { id: 1 })).toEqual({ id: 1 });
  });
});

describe("normalizeJsonBody and sameJsonValue", () => {
  it("pretty and compact forms of an uncommented object compare equal", () => {
    expect(normalizeJsonBody('{\n  "a": [1, 2]\n}\n')).toBe(normalizeJsonBody('{"a":[1,2]}'));
  });

  it("a commented body is compared as trimmed text", () => {
    expect(normalizeJsonBody(' {"a":1} // c ')).toBe('{"a":1} // c');
    expect(normalizeJsonBody("  ")).toBe("");
    expect(normalizeJsonBody(" not json ")).toBe("not json");
  });

  it("sameJsonValue counts member order", () => {
    expect(sameJsonValue({ a: 1, b: 2 }, { a: 1, b: 2 })).toBe(true);
    expect(sameJsonValue({ a: 1, b: 2 }, { b: 2, a: 1 })).toBe(false);
    expect(sameJsonValue(undefined, undefined)).toBe(false);
  });
});
