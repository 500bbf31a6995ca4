import { describe, expect, it } from "vitest";
import {
  bearerTokenOf,
  droppedFileName,
  inheritBearerAuth,
  parseCollectionText,
  sizeLabel,
  withInheritedBearer,
} from "./import_collection";

const bearer = (value: string, extra: Record<string, unknown> = {}) => ({
  type: "bearer",
  bearer: [{ key: "token", value, type: "string", ...extra }],
});
const requestItem = (name: string, auth?: unknown) => ({ name, request: { method: "GET", url: "https://x.test", ...(auth ? { auth } : {}) } });
const authOf = (collection: { item: unknown[] }, ...path: number[]) => {
  let node: any = collection;
  for (const i of path) node = node.item[i];
  return node.request.auth;
};

describe("parseCollectionText", () => {
  it.each([
    ["", "Paste or upload a JSON collection first."],
    ["   \n", "Paste or upload a JSON collection first."],
    ["[1, 2]", "Collection must be a JSON object."],
    ["null", "Collection must be a JSON object."],
    ["42", "Collection must be a JSON object."],
    ['"text"', "Collection must be a JSON object."],
  ])("%j is refused with %j", (text, message) => {
    expect(() => parseCollectionText(text)).toThrow(message);
  });

  it("gives the parser's own message for text that is not JSON", () => {
    expect(() => parseCollectionText("{ nope")).toThrow(/JSON|token|property/i);
  });

  it("accepts an object", () => {
    expect(parseCollectionText(' { "info": {} } ')).toEqual({ info: {} });
  });
});

describe("bearer tokens", () => {
  it.each<[string, unknown, string | null]>([
    ["a token entry", bearer(" abc "), "abc"],
    ["a disabled token entry and no other", bearer("abc", { disabled: true }), null],
    ["the first enabled entry with a value", { bearer: [{ key: "x", value: "" }, { key: "y", value: "v" }] }, "v"],
    ["a token key in another case", { bearer: [{ key: " Token ", value: "t" }] }, "t"],
    ["no list", { type: "bearer" }, null],
    ["not an object", "bearer", null],
  ])("%s", (_, auth, token) => {
    expect(bearerTokenOf(auth)).toBe(token);
  });

  it.each<[string, unknown, unknown]>([
    ["no auth", undefined, bearer("T")],
    ["noauth", { type: "noauth" }, { type: "noauth" }],
    ["basic", { type: "basic", basic: [] }, { type: "basic", basic: [] }],
    ["bearer with its own token", bearer("own"), bearer("own")],
    ["bearer whose token is disabled", bearer("x", { disabled: true }), { type: "bearer", bearer: [{ key: "token", value: "T", type: "string" }] }],
  ])("a request with %s", (_, auth, expected) => {
    expect(withInheritedBearer(auth, "T")).toEqual(expected);
  });
});

describe("inheritBearerAuth", () => {
  it("fills requests from the nearest auth, a folder's own auth overriding the collection's", () => {
    const collection = {
      auth: bearer("outer"),
      variable: [{ key: "token", value: "v" }],
      item: [
        { name: "plain folder", item: [requestItem("a")] },
        { name: "own folder", auth: bearer("inner"), item: [requestItem("b")] },
        { name: "noauth folder", auth: { type: "noauth" }, item: [requestItem("c"), requestItem("d", { type: "basic" })] },
        requestItem("top"),
      ],
    };
    const sent = inheritBearerAuth(collection);
    expect(authOf(sent, 0, 0)).toEqual(bearer("outer"));
    expect(authOf(sent, 1, 0)).toEqual(bearer("inner"));
    expect(authOf(sent, 2, 0)).toEqual(bearer("{{token}}"));
    expect(authOf(sent, 2, 1)).toEqual({ type: "basic" });
    expect(authOf(sent, 3)).toEqual(bearer("outer"));
    expect(sent).not.toBe(collection);
  });

  it("uses {{token}} only for a variable named exactly token", () => {
    expect(authOf(inheritBearerAuth({ variable: [{ key: "token" }], item: [requestItem("a")] }), 0)).toEqual(bearer("{{token}}"));
    expect(authOf(inheritBearerAuth({ variable: [{ key: "Token" }], item: [requestItem("a")] }), 0)).toBeUndefined();
  });

  it("leaves anything that is not an object alone", () => {
    const list = [1, 2];
    expect(inheritBearerAuth(list)).toBe(list);
  });
});

describe("labels", () => {
  it.each([
    [2048, "2.0 KB"],
    [1536, "1.5 KB"],
    [undefined, null],
  ])("size %j reads %j", (bytes, label) => {
    expect(sizeLabel(bytes)).toBe(label);
  });

  it.each([
    ["/home/me/Downloads/api.json", "api.json"],
    ["C:\\Users\\me\\api.json", "api.json"],
    ["/tmp/ ", "collection.json"],
  ])("%j is shown as %j", (path, name) => {
    expect(droppedFileName(path)).toBe(name);
  });
});
