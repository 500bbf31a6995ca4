import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  cancelPendingReorder,
  emitExampleEvent,
  emitRequestEvent,
  isValidOrder,
  onExampleEvent,
  onRequestEvent,
  orderToSend,
  type ReorderPorts,
  ReorderScheduler,
  setReorderController,
  shouldSkipReorderBroadcast,
} from "./request_reorder";

// A cached folder order per folder id, edited the way the cache updater does.
function harness(initial: Record<number, number[]>, send: ReorderPorts["send"] = async () => undefined) {
  const cache: Record<number, number[]> = structuredClone(initial);
  const sent: Array<[number, number[]]> = [];
  const failures: unknown[] = [];
  const ports: ReorderPorts = {
    apply: (folder, order) => {
      const before = cache[folder];
      if (!before) return null;
      cache[folder] = [...order.filter((id) => before.includes(id)), ...before.filter((id) => !order.includes(id))];
      return before;
    },
    currentOrder: (folder) => cache[folder] ?? null,
    send: (folder, order) => {
      sent.push([folder, order]);
      return send(folder, order);
    },
    onFailure: (failure) => failures.push(failure),
    onSavingChange: () => {},
  };
  return { cache, sent, failures, scheduler: new ReorderScheduler(ports) };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  setReorderController(null);
});

describe("reorderRequests", () => {
  it("shows the order at once and sends one call with the last order 300 ms after the last drag", async () => {
    const h = harness({ 10: [1, 2, 3] });
    h.scheduler.reorderRequests(10, [2, 1, 3]);
    expect(h.cache[10]).toEqual([2, 1, 3]);
    await vi.advanceTimersByTimeAsync(250);
    h.scheduler.reorderRequests(10, [3, 2, 1]);
    await vi.advanceTimersByTimeAsync(250);
    h.scheduler.reorderRequests("10", ["1", "3", "2"]);
    expect(h.cache[10]).toEqual([1, 3, 2]);
    await vi.advanceTimersByTimeAsync(299);
    expect(h.sent).toEqual([]);
    expect(h.scheduler.isSavingFolder(10)).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.sent).toEqual([[10, [1, 3, 2]]]);
    expect(h.scheduler.isSavingFolder(10)).toBe(false);
  });

  it("puts the order from before the first combined drag back when the service refuses", async () => {
    const h = harness({ 10: [1, 2, 3] }, async () => Promise.reject(new Error("Forbidden")));
    h.scheduler.reorderRequests(10, [2, 1, 3]);
    h.scheduler.reorderRequests(10, [3, 2, 1]);
    await vi.advanceTimersByTimeAsync(300);
    expect(h.cache[10]).toEqual([1, 2, 3]);
    expect(h.failures).toEqual([new Error("Forbidden")]);
    expect(h.scheduler.isSavingFolder(10)).toBe(false);
  });

  it("saves two folders independently", async () => {
    const h = harness({ 10: [1, 2], 20: [5, 6] });
    h.scheduler.reorderRequests(10, [2, 1]);
    await vi.advanceTimersByTimeAsync(200);
    h.scheduler.reorderRequests(20, [6, 5]);
    await vi.advanceTimersByTimeAsync(100);
    expect(h.sent).toEqual([[10, [2, 1]]]);
    await vi.advanceTimersByTimeAsync(200);
    expect(h.sent).toEqual([[10, [2, 1]], [20, [6, 5]]]);
  });

  it.each([
    ["a single id", [1]],
    ["a repeated id", [1, 2, "1"]],
  ])("ignores an order with %s", async (_name, order) => {
    const h = harness({ 10: [1, 2] });
    h.scheduler.reorderRequests(10, order);
    await vi.advanceTimersByTimeAsync(300);
    expect(h.cache[10]).toEqual([1, 2]);
    expect(h.sent).toEqual([]);
    expect(isValidOrder(order)).toBe(false);
  });

  it("schedules nothing for a folder that is not cached", async () => {
    const h = harness({});
    h.scheduler.reorderRequests(10, [1, 2]);
    await vi.advanceTimersByTimeAsync(300);
    expect(h.sent).toEqual([]);
    expect(h.scheduler.isSavingFolder(10)).toBe(false);
  });

  it("keeps the folder busy until the last of overlapping sends ends", async () => {
    let release: () => void = () => {};
    const h = harness({ 10: [1, 2, 3] }, () => new Promise<void>((r) => (release = r)));
    h.scheduler.reorderRequests(10, [2, 1, 3]);
    await vi.advanceTimersByTimeAsync(300);
    const first = release;
    h.scheduler.reorderRequests(10, [3, 2, 1]);
    first();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.scheduler.shouldSkipBroadcast(10)).toBe(true);
    await vi.advanceTimersByTimeAsync(300);
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.scheduler.shouldSkipBroadcast(10)).toBe(false);
  });
});

describe("leaving with a reorder waiting", () => {
  it("sends it at once instead of dropping it", async () => {
    const h = harness({ 10: [1, 2] });
    h.scheduler.reorderRequests(10, [2, 1]);
    await vi.advanceTimersByTimeAsync(100);
    h.scheduler.flush();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.sent).toEqual([[10, [2, 1]]]);
    await vi.advanceTimersByTimeAsync(500);
    expect(h.sent).toHaveLength(1);
  });
});

describe("a request created while a reorder waits", () => {
  it("keeps the user's order and sends it with the new request after it", async () => {
    const h = harness({ 10: [1, 2, 3] });
    setReorderController(h.scheduler);
    h.scheduler.reorderRequests(10, [3, 1, 2]);
    // What live sync does for "request.created": ask the slot, then add the request.
    cancelPendingReorder(10);
    h.cache[10] = [...h.cache[10], 4];
    expect(h.cache[10]).toEqual([3, 1, 2, 4]);
    await vi.advanceTimersByTimeAsync(300);
    expect(h.sent).toEqual([[10, [3, 1, 2, 4]]]);
    expect(h.cache[10]).toEqual([3, 1, 2, 4]);
  });

  it.each([
    [[3, 1], [3, 1, 2, 4], [3, 1, 2, 4]],
    [[2, 1], null, [2, 1]],
    [[2, 1], [1, 2], [2, 1]],
  ])("orderToSend(%j, %j)", (order, folder, expected) => {
    expect(orderToSend(order, folder)).toEqual(expected);
  });
});

describe("the reorder slot and the sync bus", () => {
  it("answers false and does nothing without a controller", () => {
    expect(shouldSkipReorderBroadcast(10)).toBe(false);
    expect(() => cancelPendingReorder(10)).not.toThrow();
  });

  it("asks the registered controller whether a folder is busy", () => {
    const h = harness({ 10: [1, 2] });
    setReorderController(h.scheduler);
    h.scheduler.reorderRequests(10, [2, 1]);
    expect(shouldSkipReorderBroadcast("10")).toBe(true);
    expect(shouldSkipReorderBroadcast(20)).toBe(false);
  });

  it("calls listeners in order and stops calling removed ones", () => {
    const seen: string[] = [];
    const offA = onRequestEvent((e) => seen.push(`a:${e.requestId}`));
    const offB = onRequestEvent((e) => seen.push(`b:${e.requestId}`));
    const offEx = onExampleEvent((e) => seen.push(`ex:${e.exampleId}`));
    emitRequestEvent({ workspaceId: 1, requestId: 5, event: "request.updated" });
    offA();
    emitRequestEvent({ workspaceId: 1, requestId: 6, event: "request.created" });
    emitExampleEvent({ workspaceId: 1, requestId: 6, exampleId: 9, event: "example.created" });
    offB();
    offEx();
    emitExampleEvent({ workspaceId: 1, requestId: 6, exampleId: 10, event: "example.created" });
    expect(seen).toEqual(["a:5", "b:5", "b:6", "ex:9"]);
  });
});
