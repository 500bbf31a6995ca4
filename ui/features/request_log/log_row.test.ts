import { describe, expect, it } from "vitest";
import { logDetailsLine, logStatusColor, logStatusLabel } from "./log_row";

describe("log rows", () => {
  it.each([
    [200, "text-success", "200"],
    [299, "text-success", "299"],
    [0, "text-warning", "ERR"],
    [101, "text-pm-muted", "101"],
    [302, "text-pm-muted", "302"],
    [399, "text-pm-muted", "399"],
    [400, "text-danger", "400"],
    [404, "text-danger", "404"],
    [500, "text-danger", "500"],
  ])("status %i is coloured %s and reads %s", (status, colour, label) => {
    expect(logStatusColor(status)).toBe(colour);
    expect(logStatusLabel(status)).toBe(label);
  });

  it.each([
    [{ timeMs: 12.4, sizeBytes: 512, useProxy: false, error: null }, "12 ms · 512 B"],
    [{ timeMs: 12.5, sizeBytes: 0, useProxy: true, error: null }, "13 ms · 0 B · proxy"],
    [{ timeMs: 0.2, sizeBytes: 0, useProxy: false, error: "RequestCancelled" }, "0 ms · 0 B · RequestCancelled"],
    [{ timeMs: 1500.7, sizeBytes: 7, useProxy: true, error: "NetworkError: refused" }, "1501 ms · 7 B · proxy · NetworkError: refused"],
    [{ timeMs: 3, sizeBytes: 1, useProxy: false, error: "" }, "3 ms · 1 B"],
  ])("details of %o read %s", (entry, line) => {
    expect(logDetailsLine(entry)).toBe(line);
  });
});
