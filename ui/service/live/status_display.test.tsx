import { HeroUIProvider } from "@heroui/react";
import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { endSession, navigation, releaseSessionLatch, saveSessionToken } from "../session";
import { SessionExpiredStore } from "../session_expired_store";
import { configureRealtimeForTests, teardownRealtime } from "./connection_manager";
import { ConnectionStatusStore, initialConnectionStatus, type ConnectionStatus } from "./connection_status_store";
import { LiveSyncBanner } from "./LiveSyncBanner";
import { RealtimeLostNotice } from "./RealtimeLostNotice";
import { RealtimeLostStore } from "./realtime_lost_store";
import { RealtimeStatusChip } from "./RealtimeStatusChip";
import { fakeFactory } from "./testing/fake_realtime";

let fake: ReturnType<typeof fakeFactory>;
const set = (status: ConnectionStatus, heartbeatHealthy = status === "connected") =>
  act(() => ConnectionStatusStore.setState({ status, heartbeatHealthy }));
// Without animations a closed dialog leaves the page at once, whatever the clock does.
const wrap = (node: React.ReactNode) => render(<HeroUIProvider disableAnimation>{node}</HeroUIProvider>);

beforeEach(async () => {
  sessionStorage.clear();
  reloadCredentialCopy();
  releaseSessionLatch();
  vi.spyOn(navigation, "replace").mockImplementation(() => {});
  ConnectionStatusStore.setState(initialConnectionStatus);
  RealtimeLostStore.setState({ isOpen: false, dismissedForSession: false });
  fake = fakeFactory();
  configureRealtimeForTests({ factory: fake.factory, settings: { apiBase: "http://svc.test/api/users", appKey: "k".repeat(20), host: "svc.test" } });
  await saveSessionToken("tok");
});
afterEach(() => {
  teardownRealtime();
  configureRealtimeForTests(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
  SessionExpiredStore.getState().close();
});

describe("RealtimeStatusChip", () => {
  it.each<[ConnectionStatus, boolean, string, string]>([
    ["connected", true, "Live sync active", "Live"],
    ["connecting", true, "Connecting to realtime…", "Syncing"],
    ["idle", true, "Realtime idle", "Syncing"],
    ["unconfigured", true, "Realtime not configured", "Offline"],
  ])("shows %s (healthy %s) as a status named %s", (status, healthy, name, label) => {
    wrap(<RealtimeStatusChip />);
    set(status, healthy);
    expect(screen.getByRole("status", { name }).textContent).toBe(label);
  });

  it("turns into a reconnect button once lost, which reconnects", async () => {
    wrap(<RealtimeStatusChip />);
    set("connected", false);
    await userEvent.click(screen.getByRole("button", { name: "Reconnect live sync" }));
    expect(fake.clients).toHaveLength(1);
    expect(ConnectionStatusStore.getState().reconnectSession).toBe(1);
  });

  it("shows nothing without a session, or while the session-ended dialog is open", () => {
    const { container } = wrap(<RealtimeStatusChip />);
    set("connected");
    act(() => SessionExpiredStore.getState().open());
    expect(container.textContent).toBe("");
    act(() => SessionExpiredStore.getState().close());
    act(() => endSession({ reason: "manual", skipRedirect: true }));
    set("unconfigured");
    expect(container.textContent).toBe("");
  });
});

describe("LiveSyncBanner", () => {
  it.each<[ConnectionStatus, boolean, string]>([
    ["failed", false, "Live sync failed."],
    ["unavailable", false, "Live sync unavailable."],
    ["disconnected", false, "Live sync disconnected."],
    ["connected", false, "Live sync disconnected."],
  ])("warns while %s (healthy %s) with the title %s", async (status, healthy, title) => {
    wrap(<LiveSyncBanner />);
    set(status, healthy);
    const alert = screen.getByRole("alert");
    expect(alert.textContent).toContain(`${title} Changes from other devices may not appear until the connection is restored.`);
    await userEvent.click(screen.getByRole("button", { name: "Reconnect now" }));
    expect(fake.clients).toHaveLength(1);
  });

  it.each<ConnectionStatus>(["connected", "connecting", "idle"])("is absent while %s", (status) => {
    wrap(<LiveSyncBanner />);
    set(status);
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("RealtimeLostNotice", () => {
  // Only the fake clock moves, so the 1.5 s edge holds however slow the machine is.
  beforeEach(() => vi.useFakeTimers());
  const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
  const isOpen = () => RealtimeLostStore.getState().isOpen;
  const dialogNow = async () => {
    await advance(0);
    return screen.queryByRole("dialog");
  };

  it("opens 1.5 s after a live connection broke, not when it came back sooner, never when it was never live", async () => {
    wrap(<RealtimeLostNotice />);
    set("disconnected");
    await advance(3_000);
    expect(isOpen()).toBe(false);
    set("connected");
    set("disconnected");
    await advance(1_000);
    set("connected");
    await advance(1_000);
    expect(isOpen()).toBe(false);
    set("failed");
    await advance(1_499);
    expect(isOpen()).toBe(false);
    await advance(1);
    expect(isOpen()).toBe(true);
    const dialog = await dialogNow();
    expect(dialog?.textContent).toContain("Realtime connection lost");
    expect(dialog?.textContent).toContain("Workspace changes from other devices may not appear until the connection is restored.");
    set("connected");
    expect(isOpen()).toBe(false);
    expect(await dialogNow()).toBeNull();
  });

  it("stays away after Continue offline until the connection was live again", async () => {
    wrap(<RealtimeLostNotice />);
    set("connected");
    act(() => ConnectionStatusStore.getState().markDisconnected("WebSocket disconnected"));
    set("disconnected");
    await advance(1_500);
    expect((await dialogNow())?.textContent).toContain("Reason: WebSocket disconnected");
    act(() => screen.getByRole("button", { name: "Continue offline" }).click());
    expect(RealtimeLostStore.getState()).toMatchObject({ isOpen: false, dismissedForSession: true });
    expect(await dialogNow()).toBeNull();
    set("connecting");
    set("unavailable");
    await advance(3_000);
    expect(isOpen()).toBe(false);
    set("connected");
    set("disconnected");
    await advance(1_500);
    expect(isOpen()).toBe(true);
  });

  it("keeps Reconnect now disabled while connecting and closes when the session-ended dialog opens", async () => {
    wrap(<RealtimeLostNotice />);
    set("connected");
    set("failed");
    await advance(1_500);
    expect(await dialogNow()).not.toBeNull();
    act(() => screen.getByRole("button", { name: "Reconnect now" }).click());
    expect(fake.clients).toHaveLength(1);
    expect(screen.getByRole("button", { name: "Reconnecting…" }).hasAttribute("disabled")).toBe(true);
    expect(isOpen()).toBe(true);
    act(() => SessionExpiredStore.getState().open());
    expect(isOpen()).toBe(false);
  });
});
