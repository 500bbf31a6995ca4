import { afterEach, describe, expect, it, vi } from "vitest";
import type { RequestLogEntry } from "./request_log_commands";

const saved = vi.hoisted(() => ({ calls: [] as [string, unknown][] }));
vi.mock("../../shell/files/save_json_file", () => ({
  saveJsonFile: async (name: string, value: unknown) => {
    saved.calls.push([name, value]);
    return { status: "saved", path: `/somewhere/${name}` };
  },
}));

const { buildRequestLogExport, exportRequestLogs, requestLogExportName } = await import("./request_log_export");

const entry = (over: Partial<RequestLogEntry> = {}): RequestLogEntry => ({
  timestampUtc: "2025-03-01T23:30:00.25+00:00",
  method: "GET",
  url: "https://api.test/users",
  status: 200,
  statusText: "OK",
  timeMs: 12.5,
  sizeBytes: 42,
  clientIp: "203.0.113.7",
  userId: "0912",
  userLabel: "Sam",
  useProxy: false,
  error: null,
  ...over,
});

afterEach(() => {
  saved.calls.length = 0;
  vi.useRealTimers();
});

describe("request log export", () => {
  it("keeps every field of the entries shown, in order, and adds the time in the zone", () => {
    const entries = [entry(), entry({ status: 0, statusText: "", error: "RequestCancelled", timestampUtc: "not a date" })];
    const file = buildRequestLogExport(entries, "Asia/Tokyo", new Date("2025-03-01T23:31:00Z"));
    expect(file.exportedAt).toBe("2025-03-01T23:31:00.000Z");
    expect(file.timeZone).toBe("Asia/Tokyo");
    expect(file.count).toBe(2);
    expect(file.logs.map(({ timestampLocal, ...rest }) => rest)).toEqual(entries);
    expect(file.logs[0].timestampLocal).toMatch(/08:30:00/);
    expect(file.logs[0].timestampLocal).toMatch(/2025/);
    expect(file.logs[1].timestampLocal).toBe("not a date");
  });

  it("is named after the UTC date when the local day is already the next one", () => {
    // 23:30 UTC is 08:30 of the next day in Tokyo.
    expect(requestLogExportName(new Date("2025-03-01T23:30:00Z"))).toBe("kobu-request-logs-2025-03-01.json");
  });

  it("hands the file to the save helper with that name", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-12-31T23:59:30Z"));
    const result = await exportRequestLogs([entry()], "UTC");
    expect(result).toEqual({ status: "saved", path: "/somewhere/kobu-request-logs-2026-12-31.json" });
    expect(saved.calls).toHaveLength(1);
    const [name, value] = saved.calls[0] as [string, { exportedAt: string; count: number; logs: unknown[] }];
    expect(name).toBe("kobu-request-logs-2026-12-31.json");
    expect(value.exportedAt).toBe("2026-12-31T23:59:30.000Z");
    expect(value.count).toBe(1);
  });
});
