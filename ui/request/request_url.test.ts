import { describe, expect, it } from "vitest";
import type { KeyValueRow } from "./editor_request";
import { buildRequestUrl, syncParamsWithUrl, syncUrlWithParams } from "./request_url";
import { substituteVariables } from "./substitute_variables";

let n = 0;
const row = (key: string, value: string, enabled = true, comment?: string): KeyValueRow => ({
  id: `r${++n}`,
  key,
  value,
  enabled,
  ...(comment !== undefined ? { comment } : {}),
});

const sub = (t: string) =>
  substituteVariables(t, [
    { name: "base", value: "https://API.test/v1" },
    { name: "q", value: "a b&c" },
    { name: "withQuery", value: "https://x.test/p?typed=1" },
    { name: "blank", value: " " },
  ]);

describe("buildRequestUrl", () => {
  it.each<[string, string, KeyValueRow[], string]>([
    ["empty", "   ", [row("a", "1")], ""],
    ["only a blank after substitution is not empty", "{{blank}}", [row("a", "1")], "http:// "],
    ["no scheme, typed query, no rows", " example.test/path?typed=1 ", [], "http://example.test/path"],
    ["value with a blank and an ampersand", "https://x.test/s", [row("q", "a b&c")], "https://x.test/s?q=a+b%26c"],
    ["keys and values substituted", "{{base}}/items", [row("{{q}}", "{{q}}")], "https://API.test/v1/items?a+b%26c=a+b%26c"],
    ["disabled and blank-keyed rows left out", "https://x.test", [row("a", "1", false), row(" ", "2"), row("b", "")], "https://x.test?b="],
    ["a query inside a variable is rebuilt", "{{withQuery}}", [row("r", "1")], "https://x.test/p?r=1"],
    ["the fragment stays", "https://x.test/p?old=1#part", [row("n", "1")], "https://x.test/p?n=1#part"],
    ["a blank in the host cannot be parsed", "my host.test/a?x=1", [row("a", "1")], "http://my host.test/a?x=1"],
    ["HTTPS in capitals is a scheme", "HTTPS://x.test", [row("a", "1")], "HTTPS://x.test?a=1"],
  ])("%s", (_name, url, rows, expected) => {
    expect(buildRequestUrl(url, rows, sub)).toBe(expected);
  });

  it("leaves an unresolved placeholder in the host and path as typed", () => {
    expect(buildRequestUrl("https://{{Tenant}}.test/{{Path}}/x", [row("a", "{{v}}")])).toBe(
      "https://{{Tenant}}.test/{{Path}}/x?a=%7B%7Bv%7D%7D",
    );
  });
});

describe("syncUrlWithParams", () => {
  it.each<[string, string, KeyValueRow[], string]>([
    ["bare host, no scheme", "example.test", [row("a", "1")], "example.test?a=1"],
    ["placeholders in host and path keep case and braces", "{{Host}}/users/{{UserId}}?x=1", [row("y", "2")], "{{Host}}/users/{{UserId}}?y=2"],
    ["all rows removed drops the query", "https://x.test/a?b=1", [row("b", "1", false)], "https://x.test/a"],
    ["a question mark inside the fragment is not the query", "https://x.test/a#frag?x", [row("b", "1")], "https://x.test/a?b=1#frag?x"],
    ["an unparsable text is returned unchanged", "  http://[bad  ", [row("b", "1")], "  http://[bad  "],
    ["a blank text is returned unchanged", "  ", [row("b", "1")], "  "],
  ])("%s", (_name, url, rows, expected) => {
    expect(syncUrlWithParams(url, rows)).toBe(expected);
  });
});

describe("syncParamsWithUrl", () => {
  const a = row("a", "1", true, "first");
  const off = row("off", "x", false);
  const b = row("b", "2");

  it("removing the whole query leaves every row as it was", () => {
    const rows = [a, off, b];
    expect(syncParamsWithUrl("https://x.test/p", rows)).toBe(rows);
    expect(syncParamsWithUrl("https://x.test/p?", [a, b])).toEqual([a, b]);
  });

  it("removing one of two pairs drops that row and keeps the disabled row in place", () => {
    expect(syncParamsWithUrl("https://x.test/p?a=9", [a, off, b])).toEqual([
      { id: a.id, key: "a", value: "9", enabled: true, comment: "first" },
      off,
    ]);
  });

  it("decodes pairs, takes duplicates in order and appends new ones", () => {
    const rows = syncParamsWithUrl("x.test/?b=1&b=%20two&c=a+b", [b]);
    expect(rows.slice(0, 2).map(({ key, value }) => [key, value])).toEqual([
      ["b", "1"],
      ["b", " two"],
    ]);
    expect(rows[0].id).toBe(b.id);
    expect(rows[2]).toMatchObject({ key: "c", value: "a b", enabled: true, comment: "" });
    expect(rows).toHaveLength(3);
  });

  it("an unparsable URL leaves the rows alone", () => {
    expect(syncParamsWithUrl("http://a b/?a=1", [b])).toEqual([b]);
  });
});
