import { describe, expect, it } from "vitest";
import type { ConnectionStatus } from "./connection_status_store";
import {
  bannerTitle,
  canShowRealtimeLost,
  chipForm,
  isRealtimeLost,
  realtimeStatusText,
  realtimeTooltip,
  timeOfDay,
  type ChipForm,
} from "./realtime_status_text";

describe("realtimeStatusText", () => {
  it.each([
    ["idle", "Realtime idle"],
    ["connecting", "Connecting to realtime…"],
    ["connected", "Live sync active"],
    ["disconnected", "Realtime disconnected"],
    ["failed", "Realtime connection failed"],
    ["unavailable", "Realtime unavailable"],
    ["unconfigured", "Realtime not configured"],
    ["toString", "Realtime status unknown"],
  ])("%s", (status, text) => expect(realtimeStatusText(status)).toBe(text));
});

describe("chipForm", () => {
  it.each<[string, boolean, boolean, ConnectionStatus, boolean, ChipForm]>([
    ["session-ended dialog open", true, true, "connected", true, "none"],
    ["unconfigured without a token", false, false, "unconfigured", true, "none"],
    ["unconfigured with a token", false, true, "unconfigured", true, "offline"],
    ["connected and healthy", false, true, "connected", true, "live"],
    ["connected but unhealthy", false, true, "connected", false, "lost"],
    ["disconnected", false, true, "disconnected", false, "lost"],
    ["unavailable", false, true, "unavailable", false, "lost"],
    ["connecting", false, true, "connecting", false, "syncing"],
    ["idle", false, true, "idle", true, "syncing"],
  ])("%s", (_name, dialog, token, status, healthy, form) => expect(chipForm(dialog, token, status, healthy)).toBe(form));
});

describe("when the lost notice may show", () => {
  it.each<[ConnectionStatus, boolean, boolean, boolean]>([
    ["failed", false, true, true],
    ["connected", false, true, true],
    ["connecting", false, true, false],
    ["idle", false, true, false],
    ["unconfigured", false, true, false],
    ["disconnected", true, true, false],
    ["disconnected", false, false, false],
  ])("%s, dialog %s, token %s: %s", (status, dialog, token, can) => expect(canShowRealtimeLost(dialog, token, status)).toBe(can));

  it("counts a connected but unhealthy connection as lost", () => {
    expect(isRealtimeLost("connected", false)).toBe(true);
    expect(isRealtimeLost("connected", true)).toBe(false);
    expect(isRealtimeLost("connecting", false)).toBe(false);
  });
});

describe("realtimeTooltip", () => {
  it.each([
    ["status alone", "connecting", null, null, null, "Connecting to realtime…"],
    ["every part", "disconnected", "WebSocket disconnected", 2_000, 1_000, `Realtime disconnected · WebSocket disconnected · Last pong ${timeOfDay(1_000)} · Since ${timeOfDay(2_000)}`],
    ["since without a pong", "failed", null, 2_000, null, `Realtime connection failed · Since ${timeOfDay(2_000)}`],
  ] as const)("%s", (_n, status, reason, since, pong, text) =>
    expect(realtimeTooltip(status as ConnectionStatus, reason, since, pong)).toBe(text),
  );
});

describe("bannerTitle", () => {
  it.each<[ConnectionStatus, string]>([
    ["failed", "Live sync failed"],
    ["unavailable", "Live sync unavailable"],
    ["disconnected", "Live sync disconnected"],
    ["connected", "Live sync disconnected"],
  ])("%s", (status, title) => expect(bannerTitle(status)).toBe(title));
});
