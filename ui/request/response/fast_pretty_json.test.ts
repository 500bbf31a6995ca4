import { describe, expect, it } from "vitest";
import { prettyJson } from "../commented_json";
import { fastPrettyJson } from "./fast_pretty_json";

describe("fastPrettyJson", () => {
  it.each([
    ['{"a":1,"b":[1,2,{"c":null}],"d":{}}'],
    ["[]"],
    ["  [ [] , {} , \"x\" ]  "],
    ['{"big":12345678901234567890,"e":-1.5e+10,"s":"q\\\\\\"uote\\\\","u":"\\u00e9"}'],
    ['"just a string"'],
    ["42"],
    ["true"],
    ['{"nested":{"deep":{"deeper":[true,false]}}}'],
  ])("lays out %s as the token tree's writer does", (text) => {
    expect(fastPrettyJson(text)).toBe(prettyJson(text));
  });

  it.each([
    [""],
    ["   "],
    ["null"],
    ['{"a":1,}'],
    ['{"a" 1}'],
    ["[1 2]"],
    ['{"a":1}}'],
    ['{"a":"unterminated}'],
    ["<html></html>"],
    ["[01]"],
    ['{"a":1'],
  ])("refuses %j", (text) => {
    expect(fastPrettyJson(text)).toBeNull();
  });
});
