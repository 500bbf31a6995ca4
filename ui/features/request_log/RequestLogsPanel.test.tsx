import { HeroUIProvider } from "@heroui/react";
import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AppSettingsStore } from "../../shell/app_settings_store";
import type { RequestLogEntry } from "./request_log_commands";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));
const save = vi.hoisted(() => ({ answer: null as null | (() => Promise<unknown>), calls: [] as [string, unknown][] }));
vi.mock("../../shell/files/save_json_file", () => ({
  saveJsonFile: (name: string, value: unknown) => {
    save.calls.push([name, value]);
    return save.answer!();
  },
}));

const { RequestLogsPanel } = await import("./RequestLogsPanel");

const entry = (over: Partial<RequestLogEntry> = {}): RequestLogEntry => ({
  timestampUtc: "2025-03-01T09:05:07.123+00:00",
  method: "GET",
  url: "https://api.test/users?page=2",
  status: 200,
  statusText: "Fine Indeed",
  timeMs: 41.6,
  sizeBytes: 1234,
  clientIp: "203.0.113.7",
  userId: "09120000001",
  userLabel: "Sam Member",
  useProxy: false,
  error: null,
  ...over,
});

type Handler = (args: Record<string, unknown>) => unknown;
let calls: [string, Record<string, unknown> | undefined][];
let handlers: Record<string, Handler>;
let stored: RequestLogEntry[];

function installBridge() {
  window.__KOBU_IPC__ = {
    invoke: async (cmd: string, args?: Record<string, unknown>) => {
      calls.push([cmd, args]);
      const handler = handlers[cmd];
      if (!handler) throw `unknown command ${cmd}`;
      return handler(args ?? {});
    },
    channel: () => ({ id: 0, ref: "", onmessage: null }),
    listen: () => () => {},
  };
}

beforeEach(() => {
  clearToasts();
  save.calls.length = 0;
  save.answer = async () => ({ status: "saved", path: "/chosen/logs.json" });
  calls = [];
  stored = [
    entry(),
    entry({ method: "POST", status: 0, statusText: "", url: "http://0.0.0.0:9/slow", clientIp: null, userLabel: null, useProxy: true, error: "RequestCancelled", timeMs: 5001.2, sizeBytes: 0 }),
    entry({ status: 302, statusText: "Found", url: "https://api.test/moved", timestampUtc: "garbled" }),
  ];
  handlers = {
    get_request_logs: () => stored,
    clear_request_logs_cmd: () => {
      stored = [];
      return null;
    },
  };
  installBridge();
  AppSettingsStore.getState().setLogTimezone("UTC");
});
afterEach(() => {
  delete window.__KOBU_IPC__;
});

const mount = () =>
  render(
    <HeroUIProvider>
      <RequestLogsPanel />
    </HeroUIProvider>,
  );
const rows = () => within(screen.getByRole("list", { name: "Logged requests" })).getAllByRole("listitem");
const button = (name: string) => screen.getByRole("button", { name });

describe("RequestLogsPanel", () => {
  it("loads 150 entries at mount and shows each row's time, status, method, address, user, URL and details", async () => {
    mount();
    await waitFor(() => expect(rows()).toHaveLength(3));
    expect(calls).toEqual([["get_request_logs", { limit: 150 }]]);
    const [ok, failed, moved] = rows().map((r) => r.textContent ?? "");
    expect(ok).toContain("Mar 01, 2025");
    expect(ok).toContain("09:05:07");
    expect(ok).toContain("200GET203.0.113.7· Sam Member");
    expect(ok).toContain("https://api.test/users?page=2");
    expect(ok).toContain("42 ms · 1234 B");
    expect(ok).not.toContain("proxy");
    expect(failed).toContain("ERRPOST");
    expect(failed).toContain("5001 ms · 0 B · proxy · RequestCancelled");
    expect(failed).not.toContain("·  ");
    expect(moved).toMatch(/^garbled302GET/);
    // Neither the reason, the user id nor the raw time stamp are shown.
    const all = rows().map((r) => r.textContent).join("\n");
    expect(all).not.toContain("Fine Indeed");
    expect(all).not.toContain("09120000001");
    expect(all).not.toContain("2025-03-01T09:05:07");
    expect(within(rows()[1]).getByText("ERR").className).toContain("text-warning");
    expect(within(rows()[2]).getByText("302").className).toContain("text-pm-muted");
  });

  it("names its own actions and the zone in the header, and follows a zone change without reloading", async () => {
    mount();
    await waitFor(() => expect(rows()).toHaveLength(3));
    const region = screen.getByRole("region", { name: "Request logs" });
    expect(region.textContent).toContain(
      "User-sent HTTP requests only (Send / Auto request). App API calls are not logged. Timestamps in UTC.",
    );
    act(() => AppSettingsStore.getState().setLogTimezone("Asia/Tokyo"));
    expect(region.textContent).toContain("Timestamps in Asia/Tokyo.");
    expect(rows()[0].textContent).toContain("18:05:07");
    expect(calls).toHaveLength(1);
  });

  it("shows the empty state with export and clear disabled and refresh available", async () => {
    stored = [];
    mount();
    expect(await screen.findByText("No requests logged yet.")).toBeTruthy();
    expect(button("Export logs").hasAttribute("disabled")).toBe(true);
    expect(button("Clear logs").hasAttribute("disabled")).toBe(true);
    stored = [entry()];
    await userEvent.click(button("Refresh logs"));
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(calls.filter(([c]) => c === "get_request_logs")).toHaveLength(2);
    expect(button("Export logs").hasAttribute("disabled")).toBe(false);
  });

  it("keeps the old list when a load fails, without a message", async () => {
    mount();
    await waitFor(() => expect(rows()).toHaveLength(3));
    handlers.get_request_logs = () => {
      throw "disk gone";
    };
    await userEvent.click(button("Refresh logs"));
    await waitFor(() => expect(calls).toHaveLength(2));
    await waitFor(() => expect(button("Refresh logs").hasAttribute("disabled")).toBe(false));
    expect(rows()).toHaveLength(3);
    expect(toasts.error).toEqual([]);
  });

  it.each([
    ["saved", async () => ({ status: "saved", path: "/chosen/logs.json" }), ["Request logs exported"], []],
    ["cancelled", async () => ({ status: "cancelled" }), [], []],
    ["failed", async () => Promise.reject(new Error("disk full")), [], ["Could not export request logs"]],
  ])("exports the list as shown (%s)", async (_, answer, successes, errors) => {
    save.answer = answer;
    AppSettingsStore.getState().setLogTimezone("America/New_York");
    mount();
    await waitFor(() => expect(rows()).toHaveLength(3));
    await userEvent.click(button("Export logs"));
    await waitFor(() => expect(save.calls).toHaveLength(1));
    // Busy until the save has answered.
    await waitFor(() => expect(button("Export logs").hasAttribute("data-loading")).toBe(false));
    const [name, file] = save.calls[0] as [string, { timeZone: string; count: number; logs: RequestLogEntry[] }];
    expect(name).toMatch(/^kobu-request-logs-\d{4}-\d{2}-\d{2}\.json$/);
    expect(file.timeZone).toBe("America/New_York");
    expect(file.count).toBe(3);
    expect(file.logs.map((l) => l.url)).toEqual(stored.map((l) => l.url));
    await waitFor(() => expect(toasts.success).toEqual(successes));
    expect(toasts.error).toEqual(errors);
  });

  it("clears after the confirmation, reloads and says so", async () => {
    mount();
    await waitFor(() => expect(rows()).toHaveLength(3));
    await userEvent.click(button("Clear logs"));
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByText("Clear all request logs?")).toBeTruthy();
    expect(
      within(dialog).getByText("This permanently removes all saved request logs from this device. This action cannot be undone."),
    ).toBeTruthy();
    await userEvent.click(within(dialog).getByRole("button", { name: "Clear all logs" }));
    expect(await screen.findByText("No requests logged yet.")).toBeTruthy();
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(calls.map(([c]) => c)).toEqual(["get_request_logs", "clear_request_logs_cmd", "get_request_logs"]);
    expect(toasts.success).toEqual(["Request logs cleared"]);
  });

  it.each([
    ["the delete", "clear_request_logs_cmd"],
    ["the reload", "get_request_logs"],
  ])("reports a failure of %s without the back end's text and closes the dialog", async (_, failing) => {
    mount();
    await waitFor(() => expect(rows()).toHaveLength(3));
    await userEvent.click(button("Clear logs"));
    const dialog = await screen.findByRole("dialog");
    const real = handlers.clear_request_logs_cmd;
    handlers.clear_request_logs_cmd = failing === "clear_request_logs_cmd" ? () => { throw "Permission denied (os error 13)"; } : real;
    if (failing === "get_request_logs") handlers.get_request_logs = () => { throw "read failed"; };
    await userEvent.click(within(dialog).getByRole("button", { name: "Clear all logs" }));
    await waitFor(() => expect(toasts.error).toEqual(["Could not clear request logs"]));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(toasts.success).toEqual([]);
  });

  it("outside the desktop shell shows only the notice and calls nothing", () => {
    delete window.__KOBU_IPC__;
    mount();
    expect(screen.getByText("Request logs are available in the desktop app.")).toBeTruthy();
    expect(screen.queryByRole("button")).toBeNull();
    expect(calls).toEqual([]);
  });
});
