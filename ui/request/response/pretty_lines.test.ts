import { describe, expect, it } from "vitest";
import { fastPrettyJson } from "./fast_pretty_json";
import { prettyIndexer, prettyLinesSync } from "./pretty_lines";
import { rowText, textRowStarts } from "./text_rows";

const records = (count: number) =>
  "[" +
  Array.from({ length: count }, (_, i) =>
    JSON.stringify({ id: i, name: `item ${i}`, tags: i % 4 === 0 ? [] : ["a", "b"], owner: { id: i % 7, empty: {} }, note: "x".repeat(i % 50) }),
  ).join(" ,\n ") +
  "]";

const texts = [
  '{"a":1,"b":[1,2,{"c":null}],"d":{}}',
  "[]",
  '  [ [] , {} , "x" ]  ',
  '{"big":12345678901234567890,"e":-1.5e+10,"s":"q\\\\\\"uote\\\\","u":"\\u00e9"}',
  '"just a string"',
  "42",
  "true",
  '{"nested":{"deep":{"deeper":[true,false]}}}',
  '{ "k" : [ { } , [ 1 , [ ] ] ] , "m" : "v" }',
  records(300),
  "[0,-0,1.5,-2.25e10,3E-2,4e+7,1e2,0.5e-1,-7,12345678901234567890]",
  `{"long":"${"y".repeat(45)}","after":[1,2]}`,
];

// Every case with checkpoints every 3 lines and rows of 16 units, so walks cross both.
const every = 3;
const rowUnits = 16;

describe("prettyLines", () => {
  it.each(texts.map((t) => [t.length > 60 ? `${t.slice(0, 60)}…` : t, t]))("prints %s as the one-pass printer does", (_, text) => {
    const pretty = fastPrettyJson(text)!;
    const lines = prettyLinesSync(text, every, rowUnits)!;
    expect(lines.length).toBe(pretty.length);
    expect(lines.lineCount).toBe(pretty.split("\n").length);
    const starts = textRowStarts(pretty, rowUnits);
    expect(lines.rowCount).toBe(starts.length);
    const rows = Array.from({ length: lines.rowCount }, (_, i) => lines.row(i));
    expect(rows).toEqual(Array.from(starts, (_, i) => rowText(pretty, starts, i)));
    for (const units of [0, 1, 17, pretty.length - 1, pretty.length, pretty.length + 5]) expect(lines.prefix(units)).toBe(pretty.slice(0, units));
  });

  it("draws rows out of order, backwards and again", () => {
    const text = records(200);
    const pretty = fastPrettyJson(text)!;
    const starts = textRowStarts(pretty, rowUnits);
    const lines = prettyLinesSync(text, every, rowUnits)!;
    for (const i of [500, 3, starts.length - 1, 499, 0, 501, 250, 250]) expect(lines.row(i)).toBe(rowText(pretty, starts, i));
    expect(lines.row(starts.length)).toBe("");
  });

  it.each(["", "   ", "null", '{"a":1,}', '{"a" 1}', "[1 2]", '{"a":1}}', '{"a":"unterminated}', "<html></html>", "[01]", '{"a":1', "[1,2", '{"a":[1}', "[1.]", "[1e]", "[1e+]", "[-]", "[.5]", "[+1]", "[tru]", "[nul]", "[falsey]"])(
    "refuses %j as the one-pass printer does",
    (text) => {
      expect(fastPrettyJson(text)).toBeNull();
      expect(prettyLinesSync(text)).toBeNull();
    },
  );

  it("indexes a part per step and ends with the same lines", () => {
    const text = records(100);
    const indexer = prettyIndexer(text, every, rowUnits);
    let steps = 0;
    let r = indexer.step(500);
    while (r === "more") {
      steps++;
      r = indexer.step(500);
    }
    expect(steps).toBeGreaterThan(text.length / 1000);
    expect(r!.prefix(Infinity)).toBe(fastPrettyJson(text));
    expect(indexer.step(500)).toBe(r);
  });
});
