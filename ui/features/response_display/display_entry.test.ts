import { describe, expect, it } from "vitest";
import type { DisplayResponse } from "../../request/example_response";
import {
  cutStoredBody,
  emptyDisplayEntry,
  markRestoredEntry,
  MAX_CACHED_BODY_UNITS,
  mergeDisplayEntry,
  normaliseDisplayEntry,
  promoteDisplayKey,
  type ResponseDisplayEntry,
  responseDisplayKeyOf,
  trimDisplayStore,
  TRUNCATION_SUFFIX,
} from "./display_entry";

function response(body: string): DisplayResponse {
  return {
    status: 200,
    statusText: "OK",
    ok: true,
    timeMs: 12,
    sizeBytes: new TextEncoder().encode(body).length,
    headers: { "content-type": "application/json" },
    body,
    contentType: "application/json",
  };
}

const entryOf = (body: string): ResponseDisplayEntry => ({ ...emptyDisplayEntry, response: response(body) });
const empty = { order: [] as string[], entries: {} as Record<string, ResponseDisplayEntry> };

describe("responseDisplayKeyOf", () => {
  it.each([
    [{ id: "t1", requestId: 3, exampleId: 0 }, "example:0"],
    [{ id: "t1", requestId: 7 }, "request:7"],
    [{ id: "t1", requestId: 0 }, "request:0"],
    [{ id: "t1" }, "tab:t1"],
    [{ id: "t1", requestId: undefined, exampleId: null }, "tab:t1"],
  ])("%j has the key %s", (tab, key) => {
    expect(responseDisplayKeyOf(tab)).toBe(key);
  });
});

describe("the stored copy", () => {
  it("pretty-prints a compact JSON body and leaves other bodies alone", () => {
    expect(normaliseDisplayEntry(entryOf('{"a":1}')).response!.body).toBe('{\n  "a": 1\n}');
    expect(normaliseDisplayEntry(entryOf("plain text")).response!.body).toBe("plain text");
  });

  it("cuts a body of 48,001 units to 48,000 plus the suffix and keeps the size as received", () => {
    const body = "x".repeat(MAX_CACHED_BODY_UNITS + 1);
    const stored = normaliseDisplayEntry(entryOf(body)).response!;
    expect(stored.body).toBe("x".repeat(MAX_CACHED_BODY_UNITS) + TRUNCATION_SUFFIX);
    expect(stored.body.length).toBe(48_026);
    expect(stored.sizeBytes).toBe(MAX_CACHED_BODY_UNITS + 1);
  });

  it("never splits a surrogate pair at the cut", () => {
    // The pair would straddle units 48,000 and 48,001.
    const body = "a".repeat(MAX_CACHED_BODY_UNITS - 1) + "😀" + "tail";
    const cut = cutStoredBody(body);
    expect(cut).toBe("a".repeat(MAX_CACHED_BODY_UNITS - 1) + TRUNCATION_SUFFIX);
    expect(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])/.test(cut)).toBe(false);
    // A pair that ends exactly at the limit is kept whole.
    const whole = "a".repeat(MAX_CACHED_BODY_UNITS - 2) + "😀" + "tail";
    expect(cutStoredBody(whole)).toBe("a".repeat(MAX_CACHED_BODY_UNITS - 2) + "😀" + TRUNCATION_SUFFIX);
  });

  it("stores a cut copy again unchanged", () => {
    const once = cutStoredBody("a".repeat(MAX_CACHED_BODY_UNITS - 1) + "😀😀");
    expect(cutStoredBody(once)).toBe(once);
  });

  it("writes only the eight members of a response", () => {
    const marked = { ...entryOf("x"), response: { ...response("x"), bodyCut: true } };
    expect(Object.keys(normaliseDisplayEntry(marked).response!).sort()).toEqual(
      ["body", "contentType", "headers", "ok", "sizeBytes", "status", "statusText", "timeMs"],
    );
  });

  it("marks a restored entry whose body was cut, and only that one", () => {
    const cut = normaliseDisplayEntry(entryOf("y".repeat(MAX_CACHED_BODY_UNITS + 5)));
    expect(markRestoredEntry(cut).response!.bodyCut).toBe(true);
    expect(markRestoredEntry(entryOf("short")).response!.bodyCut).toBeUndefined();
  });
});

describe("mergeDisplayEntry", () => {
  it("keeps the body in memory exactly as received", () => {
    const body = '{"a":' + "1".repeat(MAX_CACHED_BODY_UNITS) + "}";
    const { entry } = mergeDisplayEntry(empty, "tab:a", { response: response(body) });
    expect(entry!.response!.body).toBe(body);
  });

  it.each([
    ["a failed request alone", { failedRequest: { method: "GET", url: "http://x" } }],
    ["the empty entry", emptyDisplayEntry],
  ])("stores nothing for %s and removes what the key held", (_label, update) => {
    const held = mergeDisplayEntry(empty, "tab:a", { cancelled: true });
    const result = mergeDisplayEntry(held, "tab:a", { ...update, cancelled: false });
    expect(result.entry).toBeNull();
    expect(result.order).toEqual([]);
    expect(result.entries).toEqual({});
  });

  it("replaces only the fields the update carries, nulls included", () => {
    const first = mergeDisplayEntry(empty, "k", { errorMessage: "boom", failedRequest: { method: "GET", url: "u" } });
    const second = mergeDisplayEntry(first, "k", { cancelled: true, errorMessage: null });
    expect(second.entry).toEqual({ response: null, errorMessage: null, failedRequest: { method: "GET", url: "u" }, cancelled: true });
  });

  it("drops the least recently used key past 50, sparing a touched one", () => {
    let state = empty;
    for (let i = 0; i < 50; i++) state = mergeDisplayEntry(state, `tab:${i}`, { cancelled: true });
    state = { ...state, order: promoteDisplayKey(state.order, "tab:0") };
    state = mergeDisplayEntry(state, "tab:50", { cancelled: true });
    expect(state.order).toHaveLength(50);
    expect(state.entries["tab:0"]).toBeDefined();
    expect(state.entries["tab:1"]).toBeUndefined();
    expect(state.order.at(-1)).toBe("tab:50");
  });
});

describe("order helpers", () => {
  it("promotes every occurrence of a key to the end", () => {
    expect(promoteDisplayKey(["request:3", "request:7", "request:3"], "request:3")).toEqual(["request:7", "request:3"]);
  });

  it("trims to the last 50 keys and leaves entries outside the order alone", () => {
    const order = Array.from({ length: 53 }, (_, i) => `k${i}`);
    const entries = Object.fromEntries([...order, "stray"].map((k) => [k, entryOf(k)]));
    const trimmed = trimDisplayStore(order, entries);
    expect(trimmed.order).toEqual(order.slice(3));
    expect(Object.keys(trimmed.entries)).toHaveLength(51);
    expect(trimmed.entries.stray).toBeDefined();
  });
});
