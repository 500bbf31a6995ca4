import { describe, expect, it } from "vitest";
import type { ConnectionStatus } from "./connection_status_store";
import { backoffDelay, visibleIsForced, wakeDecision, type WakeDecision } from "./reconnect_rules";

describe("backoffDelay", () => {
  it.each([
    [0, 2_000],
    [1, 5_000],
    [2, 10_000],
    [3, 30_000],
    [4, 30_000],
    [50, 30_000],
  ])("attempt %i waits %i ms", (attempt, delay) => expect(backoffDelay(attempt)).toBe(delay));
});

describe("wakeDecision", () => {
  const now = 100_000;
  it.each<[string, ConnectionStatus, boolean, number, boolean, WakeDecision]>([
    ["connected, plain, socket open", "connected", false, 0, false, "skip"],
    ["connected, plain, socket not open", "connected", false, 0, true, "reconnect"],
    ["connected, forced", "connected", true, 0, false, "forced-reconnect"],
    ["connected, forced 300 ms after the last", "connected", true, now - 300, false, "skip"],
    ["connected, forced 500 ms after the last", "connected", true, now - 500, false, "forced-reconnect"],
    ["connecting, plain", "connecting", false, 0, false, "skip"],
    ["connecting, forced 4.9 s after the last", "connecting", true, now - 4_900, false, "skip"],
    ["connecting, forced 5 s after the last", "connecting", true, now - 5_000, false, "forced-reconnect"],
    ["unavailable, plain", "unavailable", false, now, false, "reconnect"],
    ["failed, forced", "failed", true, now, false, "reconnect"],
    ["disconnected, plain", "disconnected", false, now, false, "reconnect"],
    ["unconfigured, forced", "unconfigured", true, 0, false, "skip"],
    ["idle, plain", "idle", false, 0, true, "skip"],
  ])("%s", (_name, status, forced, lastForcedAt, socketNotOpen, decision) => {
    expect(wakeDecision({ status, forced, now, lastForcedAt, socketNotOpen })).toBe(decision);
  });
});

describe("visibleIsForced", () => {
  it.each([
    [null, false],
    [10_000 - 2_900, false],
    [10_000 - 3_000, true],
    [0, true],
  ])("hidden since %s", (hiddenAt, forced) => expect(visibleIsForced(hiddenAt, 10_000)).toBe(forced));
});
