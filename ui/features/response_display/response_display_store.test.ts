import { afterEach, describe, expect, it, vi } from "vitest";
import type { DisplayResponse } from "../../request/example_response";
import { MAX_CACHED_BODY_UNITS, type ResponseDisplayEntry, TRUNCATION_SUFFIX } from "./display_entry";
import { BROWSER_CACHE_KEY, createResponseDisplayStore } from "./response_display_store";

function response(body: string): DisplayResponse {
  return { status: 200, statusText: "OK", ok: true, timeMs: 5, sizeBytes: body.length, headers: {}, body, contentType: "application/json" };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function desktopStore(answer: (cmd: string, args?: Record<string, unknown>) => Promise<unknown> = () => Promise.resolve(null)) {
  const calls: [string, Record<string, unknown> | undefined][] = [];
  const invoke = vi.fn((cmd: string, args?: Record<string, unknown>) => {
    calls.push([cmd, args]);
    return answer(cmd, args);
  });
  return { store: createResponseDisplayStore({ variant: "desktop", invoke }), calls };
}

class MemoryStorage {
  items = new Map<string, string>();
  limit = Infinity;
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string) {
    if (value.length > this.limit) throw new DOMException("full", "QuotaExceededError");
    this.items.set(key, value);
  }
}

afterEach(() => vi.restoreAllMocks());

describe("desktop variant", () => {
  it("mirrors sets, clears and touches in the order of the changes", async () => {
    const { store, calls } = desktopStore();
    const s = store.getState();
    s.setEntry("tab:a", { response: response('{"big":' + "7".repeat(MAX_CACHED_BODY_UNITS) + "}") });
    s.setEntry("tab:b", { errorMessage: "boom", failedRequest: { method: "GET", url: "http://h/" } });
    s.touchEntry("tab:a");
    s.touchEntry("tab:missing");
    s.setEntry("tab:b", { errorMessage: null });
    s.setEntry("tab:c", { failedRequest: { method: "GET", url: "http://h/" } });
    await settle();
    await settle();
    expect(calls.map(([cmd, args]) => [cmd, args?.key])).toEqual([
      ["set_response_display_cmd", "tab:a"],
      ["set_response_display_cmd", "tab:b"],
      ["touch_response_display_cmd", "tab:a"],
      ["clear_response_display_cmd", "tab:b"],
      ["clear_response_display_cmd", "tab:c"],
    ]);
    const sent = (calls[0][1]!.entry as { response: DisplayResponse }).response.body;
    expect(sent.startsWith('{\n  "big": 777')).toBe(true);
    expect(sent.endsWith(TRUNCATION_SUFFIX)).toBe(true);
    // The page keeps what arrived.
    expect(store.getState().getEntry("tab:a")!.response!.body.length).toBe(MAX_CACHED_BODY_UNITS + 8);
    expect(store.getState().order).toEqual(["tab:a"]);
  });

  it("logs a refused command and keeps the change", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { store } = desktopStore(() => Promise.reject("Response display store lock poisoned"));
    store.getState().setEntry("tab:a", { cancelled: true });
    await settle();
    await settle();
    expect(warn).toHaveBeenCalledWith("[ResponseDisplay] Failed to save:", "Response display store lock poisoned");
    expect(store.getState().getEntry("tab:a")!.cancelled).toBe(true);
  });

  it("replaces the copy with a snapshot cut to its last 50 keys, marking cut bodies", async () => {
    const order = Array.from({ length: 52 }, (_, i) => `tab:${i}`);
    const entries: Record<string, ResponseDisplayEntry> = Object.fromEntries(
      order.map((k) => [k, { response: null, errorMessage: k, failedRequest: null, cancelled: false }]),
    );
    entries["tab:51"] = { response: response("x".repeat(10) + TRUNCATION_SUFFIX), errorMessage: null, failedRequest: null, cancelled: false };
    const { store } = desktopStore(() => Promise.resolve({ order, entries }));
    store.getState().setEntry("tab:early", { cancelled: true });
    expect(store.getState().hydrated).toBe(false);
    await store.getState().hydrateFromBackend();
    const state = store.getState();
    expect(state.hydrated).toBe(true);
    expect(state.order).toEqual(order.slice(2));
    expect(state.getEntry("tab:early")).toBeUndefined();
    expect(state.getEntry("tab:51")!.response!.bodyCut).toBe(true);
  });

  it("a failed load logs one warning and is hydrated with what it holds", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { store } = desktopStore((cmd) => (cmd === "load_response_display_store_cmd" ? Promise.reject("no") : Promise.resolve(null)));
    store.getState().setEntry("tab:a", { cancelled: true });
    await store.getState().hydrateFromBackend();
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0][0]).toMatch(/^\[ResponseDisplay\]/);
    expect(store.getState().hydrated).toBe(true);
    expect(store.getState().order).toEqual(["tab:a"]);
  });
});

describe("browser variant", () => {
  it("keeps itself in web storage and reads it back, marking cut bodies", async () => {
    const storage = new MemoryStorage();
    const first = createResponseDisplayStore({ variant: "browser", storage });
    first.getState().setEntry("request:1", { response: response("z".repeat(MAX_CACHED_BODY_UNITS + 1)) });
    first.getState().setEntry("request:2", { cancelled: true });
    first.getState().touchEntry("request:1");
    await settle();
    const saved = JSON.parse(storage.getItem(BROWSER_CACHE_KEY)!);
    expect(saved.version).toBe(0);
    expect(saved.state.order).toEqual(["request:2", "request:1"]);
    const again = createResponseDisplayStore({ variant: "browser", storage });
    expect(again.getState().hydrated).toBe(true);
    expect(again.getState().order).toEqual(["request:2", "request:1"]);
    const restored = again.getState().getEntry("request:1")!.response!;
    expect(restored.bodyCut).toBe(true);
    expect(restored.body.length).toBe(MAX_CACHED_BODY_UNITS + TRUNCATION_SUFFIX.length);
  });

  it("drops the oldest entries when the quota is full, and never throws", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const storage = new MemoryStorage();
    const store = createResponseDisplayStore({ variant: "browser", storage });
    storage.limit = 2 * MAX_CACHED_BODY_UNITS + 2000;
    for (const key of ["tab:1", "tab:2", "tab:3"]) {
      expect(() => store.getState().setEntry(key, { response: response("q".repeat(MAX_CACHED_BODY_UNITS)) })).not.toThrow();
    }
    await settle();
    await settle();
    const saved = JSON.parse(storage.getItem(BROWSER_CACHE_KEY)!);
    expect(saved.state.order).toEqual(["tab:2", "tab:3"]);
    expect(Object.keys(saved.state.entries)).toEqual(["tab:2", "tab:3"]);
    expect(warn.mock.calls.some(([text]) => String(text).startsWith("[ResponseDisplay]"))).toBe(true);
    expect(store.getState().order).toEqual(["tab:1", "tab:2", "tab:3"]);
  });

  it("reports a stored value that cannot be read back and still hydrates", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const storage = new MemoryStorage();
    storage.items.set(BROWSER_CACHE_KEY, "{not json");
    const store = createResponseDisplayStore({ variant: "browser", storage });
    expect(warn.mock.calls[0][0]).toBe("[ResponseDisplay] Failed to rehydrate:");
    expect(store.getState().hydrated).toBe(true);
  });
});
