import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { appVersionsQueryKey } from "../../service/query_keys";
import type { AppVersion } from "../../service/records";
import { restoreService, serve } from "../../service/testing/fake_service";
import { success } from "../../shell/toasts";
import { KNOWN_APP_VERSION_KEY } from "./known_version";
import { RELEASE_CHECK_DELAY_MS, useApiAppVersionCheckState } from "./useApiAppVersionCheckState";

vi.mock("../../shell/toasts", () => ({ success: vi.fn(), error: vi.fn() }));

// One run of the application: a fresh cache holding the list the service gave.
function start(list: unknown[]) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  client.setQueryData(appVersionsQueryKey, list as AppVersion[]);
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return renderHook(() => useApiAppVersionCheckState(), { wrapper });
}

const wait = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
  vi.mocked(success).mockClear();
  restoreService();
});

describe("automatic release check", () => {
  it("offers the listed release after the delay, and after a dismiss stays quiet about it in the next run", async () => {
    const first = start([{ version: "2.0.0", status: "latest" }]);
    await wait(RELEASE_CHECK_DELAY_MS - 1);
    expect(first.result.current.isOpen).toBe(false);
    await wait(1);
    expect(first.result.current).toMatchObject({ isOpen: true, phase: "available", available: { version: "2.0.0" } });
    act(() => first.result.current.dismiss());
    expect(localStorage.getItem(KNOWN_APP_VERSION_KEY)).toBe("2.0.0");
    first.unmount();

    const again = start([{ version: "2.0.0", status: "latest" }]);
    await wait(RELEASE_CHECK_DELAY_MS * 2);
    expect(again.result.current).toMatchObject({ isOpen: false, phase: "idle", available: null });
    again.unmount();

    const newer = start([{ version: "2.0.0" , status: "" }, { version: "2.1.0-beta", status: "" }, { version: "2.1.0", status: "" }]);
    await wait(RELEASE_CHECK_DELAY_MS);
    expect(newer.result.current).toMatchObject({ isOpen: true, available: { version: "2.1.0" } });
  });

  it("runs once per run: a later list offers nothing by itself", async () => {
    const run = start([{ version: "2.0.0", status: "latest" }]);
    await wait(RELEASE_CHECK_DELAY_MS);
    act(() => run.result.current.dismiss());
    await wait(RELEASE_CHECK_DELAY_MS * 2);
    expect(run.result.current.isOpen).toBe(false);
  });

  it.each([
    ["entries without a version", [{ status: "latest" }, { status: "old", version: "" }]],
    ["entries that are not releases", [null, 7, "1.0.0", { version: 3 }]],
  ])("passes quietly over %s", async (_name, list) => {
    const run = start(list);
    await wait(RELEASE_CHECK_DELAY_MS * 2);
    expect(run.result.current).toMatchObject({ isOpen: false, phase: "idle", errorMessage: null });
  });
});

describe("requested release check", () => {
  it.each([
    ["no list ever arrived", [], { isOpen: false, phase: "idle", available: null }, "You're on the latest version."],
    ["a list is held", [{ version: "2.0.0", status: "latest" }], { isOpen: true, phase: "available", available: { version: "2.0.0" } }, null],
  ])("whose fetch fails works on what it holds: %s", async (_name, held, want, toast) => {
    vi.useRealTimers();
    const calls = serve(() => "network-failure");
    const run = start(held);
    await act(() => run.result.current.checkForUpdate());
    await waitFor(() => expect(run.result.current).toMatchObject({ ...want, errorMessage: null }));
    expect(calls.length).toBeGreaterThan(0);
    expect(vi.mocked(success).mock.calls).toEqual(toast ? [[toast]] : []);
  });
});
