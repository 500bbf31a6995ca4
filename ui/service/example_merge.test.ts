import { describe, expect, it } from "vitest";
import { chooseExampleResponse, exampleHasContent, hasContent, mergeExample, mergeExampleDetail } from "./example_merge";

const info = (status: number, message: string) =>
  JSON.stringify({ status, message, headers: { "content-type": "application/json" }, timeMs: 12, sizeBytes: 8, contentType: "application/json" });

const cached = {
  id: 7,
  name: "Found",
  method: "GET",
  url: "https://api.test/users/1",
  status: "200",
  body: '{\n  // why\n  "q": 1\n}',
  body_type: "json",
  params: "[]",
  headers: '[{"key":"A","value":"1"}]',
  response: '{"ok":true}',
  response_info: info(200, "OK"),
};

describe("content tests", () => {
  it.each<[unknown, boolean]>([
    [null, false],
    [undefined, false],
    ["  ", false],
    ["x", true],
    [[], false],
    [[0], true],
    [{}, false],
    [{ a: 1 }, true],
    [0, true],
    [false, true],
  ])("hasContent(%j)", (value, expected) => {
    expect(hasContent(value)).toBe(expected);
  });

  it("an example has content when any stored part has", () => {
    expect(exampleHasContent({ name: "x", body: " ", headers: [] })).toBe(false);
    expect(exampleHasContent({ response_info: "{}" })).toBe(true);
  });
});

describe("chooseExampleResponse", () => {
  it.each<[string, unknown, unknown, unknown, object]>([
    ["the update's own pair wins per part", null, "new", null, { response: "new", response_info: cached.response_info }],
    ["no status keeps the cached pair", "", null, null, { response: cached.response, response_info: cached.response_info }],
    ["a status that is not a number keeps the cached pair", "abc", null, null, { response: cached.response, response_info: cached.response_info }],
    ["the same status keeps the cached pair", "200", null, null, { response: cached.response, response_info: cached.response_info }],
  ])("%s", (_name, status, response, responseInfo, expected) => {
    expect(chooseExampleResponse(cached, status, response, responseInfo)).toEqual(expected);
  });

  it("a new status rewrites the stored information with its reason phrase", () => {
    const pair = chooseExampleResponse(cached, 404, undefined, undefined);
    expect(JSON.parse(pair.response_info as string)).toMatchObject({ status: 404, message: "Not Found", timeMs: 12 });
    expect(pair.response).toBe('{"ok":true}');
  });

  it("a status outside the table keeps the old status text", () => {
    const pair = chooseExampleResponse(cached, 299, null, null);
    expect(JSON.parse(pair.response_info as string)).toMatchObject({ status: 299, message: "OK" });
  });
});

describe("mergeExample", () => {
  it("a bare status update rewrites the stored status and keeps the body", () => {
    const merged = mergeExample(cached, { id: 7, name: "Found", method: "GET", url: cached.url, status: 404 });
    expect(merged.status).toBe("404");
    expect(JSON.parse(merged.response_info as string)).toMatchObject({ status: 404, message: "Not Found" });
    expect(merged.body).toBe(cached.body);
    expect(merged.headers).toBe(cached.headers);
  });

  it("both with content: the update overlays, commented body and unsent parts survive", () => {
    const merged = mergeExample(cached, { id: 7, name: "Renamed", method: "POST", body: { q: 1 }, params: "", headers: '[{"key":"B"}]' });
    expect(merged).toMatchObject({
      name: "Renamed",
      method: "POST",
      url: "",
      body: cached.body,
      params: "[]",
      headers: '[{"key":"B"}]',
      response: cached.response,
      body_type: "json",
      status: "200",
    });
  });

  it("only the update has content: the update with the chosen pair", () => {
    const merged = mergeExample({ id: 7, name: "Old", status: "201" }, { id: 7, name: "New", body: "x", response: "r" });
    expect(merged).toMatchObject({ name: "New", body: "x", response: "r" });
    expect(merged.response_info).toBeUndefined();
  });

  it("neither has content: the cached example with the update's identity", () => {
    const merged = mergeExample({ id: 7, name: "Old", extra: 1, status: "201" }, { id: 7, name: "New", url: "\\{\\{u\\}\\}" });
    expect(merged).toEqual({ id: 7, name: "New", method: undefined, url: "{{u}}", extra: 1, status: "201" });
  });
});

describe("mergeExampleDetail", () => {
  const treeCopy = { id: 7, name: "Tree name", url: "u", status: "500" };
  it("merges the tree copy over the fetched detail", () => {
    const merged = mergeExampleDetail("7", [treeCopy], { ...cached });
    expect(merged).toMatchObject({ name: "Tree name", body: cached.body });
    expect(merged!.status).toBe("500");
  });

  it("takes whichever exists, with its status filled in, or null", () => {
    expect(mergeExampleDetail(7, [], { id: 7, url: "", response_info: info(201, "Created") })!.status).toBe("201");
    expect(mergeExampleDetail(7, [treeCopy], null)).toMatchObject({ name: "Tree name", status: "500" });
    expect(mergeExampleDetail(8, [treeCopy], null)).toBeNull();
  });
});
