import { beforeEach, describe, expect, it } from "vitest";
import type { SavedRequest } from "../../service/records";
import { autoRequestHistoryKey, mergeAutoRequestHistory, readAutoRequestHistory, type AutoRequestHistoryEntry } from "./auto_request_history";
import { autoRunProgress, idleRows, type AutoRunRow, type AutoRunTarget } from "./run_targets";

const target = (id: number): AutoRunTarget => ({
  requestId: id,
  folderId: 1,
  projectId: 1,
  request: { id, name: `R${id}`, method: "GET", url: "", order: id, examples: [] } as SavedRequest,
});
const entry = (requestId: number | string, status: string, extra: Partial<AutoRequestHistoryEntry> = {}) =>
  ({ requestId, name: "", method: "GET", url: "", status, statusCode: null, message: null, durationMs: null, ...extra }) as AutoRequestHistoryEntry;

beforeEach(() => localStorage.clear());

describe("readAutoRequestHistory", () => {
  it.each([
    ["missing", null],
    ["unparseable", "{oops"],
    ["not an array", '{"requestId":1}'],
  ])("reads a %s value as empty", (_name, stored) => {
    if (stored !== null) localStorage.setItem(autoRequestHistoryKey(3, 4), stored);
    expect(readAutoRequestHistory(3, 4)).toEqual([]);
  });

  it("keys the history by workspace and project", () => {
    expect(autoRequestHistoryKey(3, 4)).toBe("kobu-auto-request-history:3:4");
  });
});

describe("mergeAutoRequestHistory", () => {
  const rows = idleRows([target(1), target(2), target(3)]);

  it("gives each row its own stored outcome, the last of several, ids compared as numbers", () => {
    const merged = mergeAutoRequestHistory(
      [
        entry(1, "error", { message: "first" }),
        entry("1", "success", { statusCode: 404, message: "Not Found", durationMs: 31 }),
        entry(3, "skipped", { message: "Cancelled" }),
      ],
      rows,
    );
    expect(merged.map((r) => [r.status, r.statusCode, r.message, r.durationMs])).toEqual([
      ["success", 404, "Not Found", 31],
      ["idle", null, null, null],
      ["skipped", null, "Cancelled", null],
    ]);
  });

  it("shows a row left running by an interrupted run as not run", () => {
    const merged = mergeAutoRequestHistory([entry(1, "success", { statusCode: 200 }), entry(2, "running", { durationMs: 5 })], rows);
    expect(merged[1]).toEqual(rows[1]);
    expect(merged[0].status).toBe("success");
  });
});

describe("autoRunProgress", () => {
  const withStatuses = (...statuses: AutoRunRow["status"][]) =>
    idleRows(statuses.map((_, i) => target(i))).map((r, i) => ({ ...r, status: statuses[i] }));

  it.each([
    ["no rows, three targets", [], 3, { done: 0, total: 3, percent: 0 }],
    ["one of three done", withStatuses("success", "running", "idle"), 3, { done: 1, total: 3, percent: 33 }],
    ["two of three done", withStatuses("error", "skipped", "idle"), 3, { done: 2, total: 3, percent: 67 }],
    ["all done", withStatuses("success", "error", "skipped"), 3, { done: 3, total: 3, percent: 100 }],
  ])("%s", (_name, rows, targets, expected) => {
    expect(autoRunProgress(rows, targets)).toEqual(expected);
  });
});
