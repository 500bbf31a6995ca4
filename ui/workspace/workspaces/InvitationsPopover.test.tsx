import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { QueryClient } from "@tanstack/react-query";
import { workspacesQueryKey } from "../../service/query_keys";
import { saveSessionToken } from "../../service/session";
import { restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { workspaceProviders } from "../workspace_controller_testing";
import { InvitationsPopover } from "./InvitationsPopover";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));

type Row = { id: number; workspace: string; created_at: string; status: string };
let received: Row[];
let calls: SeenCall[];
let failList: boolean;
let client: QueryClient;

beforeEach(async () => {
  sessionStorage.clear();
  reloadCredentialCopy();
  await saveSessionToken("tok");
  clearToasts();
  failList = false;
  received = [
    { id: 1, workspace: "Ops", created_at: "2026-02-01T10:00:00Z", status: "pending" },
    { id: 2, workspace: "", created_at: "yesterday", status: "pending" },
    { id: 3, workspace: "Old", created_at: "2026-01-01T10:00:00Z", status: "accepted" },
  ];
  calls = serve((call) => {
    if (call.url === "/invitations") {
      if (failList) return { status: 500, data: { status: false, message: "Down" } };
      return { status: 200, data: { status: true, data: structuredClone(received) } };
    }
    if (call.method === "PATCH") {
      const id = Number(call.url.split("/")[2]);
      const row = received.find((r) => r.id === id)!;
      row.status = (call.body as { status: string }).status;
      return { status: 200, data: { status: true, data: null } };
    }
    return { status: 200, data: { status: true, data: { workspaces: [], invited_workspaces: [] } } };
  });
});
afterEach(() => {
  restoreService();
  vi.useRealTimers();
});

async function openPopover() {
  const providers = workspaceProviders("/");
  providers.client.setQueryData(workspacesQueryKey, { workspaces: [], invited_workspaces: [] });
  render(<InvitationsPopover />, { wrapper: providers.wrapper });
  client = providers.client;
  await screen.findByLabelText("2 pending");
  await userEvent.click(screen.getByRole("button", { name: "Invitations" }));
  return screen.findByRole("list", { name: "Received invitations" });
}

const listCalls = () => calls.filter((c) => c.url === "/invitations").length;

describe("InvitationsPopover", () => {
  it("lists received invitations with answers only for pending ones", async () => {
    const list = await openPopover();
    const items = within(list).getAllByRole("listitem");
    expect(items.map((i) => within(i).getByText(/^Invitation to join/).textContent)).toEqual([
      "Invitation to join Ops",
      "Invitation to join a workspace",
      "Invitation to join Old",
    ]);
    expect(within(items[1]).getByText("yesterday")).toBeTruthy();
    expect(within(items[0]).getByRole("button", { name: "Accept" })).toBeTruthy();
    expect(within(items[2]).queryByRole("button", { name: "Accept" })).toBeNull();
    expect(within(items[2]).getByText("accepted")).toBeTruthy();
  });

  it.each([
    ["Accept", "accepted", "Invitation accepted"],
    ["Reject", "rejected", "Invitation rejected"],
  ])("%s sends its answer and refreshes the invitations and the workspace list", async (button, status, toast) => {
    const list = await openPopover();
    const before = listCalls();
    await userEvent.click(within(within(list).getAllByRole("listitem")[0]).getByRole("button", { name: button }));
    await waitFor(() => expect(toasts.success).toEqual([toast]));
    expect(calls.find((c) => c.method === "PATCH")).toMatchObject({ url: "/invitations/1", body: { status } });
    expect(listCalls()).toBeGreaterThan(before);
    expect(client.getQueryState(workspacesQueryKey)?.isInvalidated).toBe(true);
    expect(await screen.findByLabelText("1 pending")).toBeTruthy();
  });

  it("fetches once for two refresh presses within 5 s, and again after the lock", async () => {
    await openPopover();
    const refresh = screen.getByRole("button", { name: "Refresh notifications" });
    const start = listCalls();
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await userEvent.click(refresh);
    await waitFor(() => expect(listCalls()).toBe(start + 1));
    await waitFor(() => expect(refresh.hasAttribute("disabled") || refresh.getAttribute("data-disabled") === "true").toBe(true));
    await userEvent.click(refresh);
    expect(listCalls()).toBe(start + 1);
    await act(async () => void vi.advanceTimersByTime(5_000));
    await waitFor(() => expect(refresh.hasAttribute("disabled")).toBe(false));
    await userEvent.click(refresh);
    await waitFor(() => expect(listCalls()).toBe(start + 2));
  });

  it("offers Retry when the list cannot be loaded", async () => {
    failList = true;
    render(<InvitationsPopover />, { wrapper: workspaceProviders("/").wrapper });
    await userEvent.click(screen.getByRole("button", { name: "Invitations" }));
    expect(await screen.findByText("Could not load invitations")).toBeTruthy();
    failList = false;
    await userEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(await screen.findByRole("list", { name: "Received invitations" })).toBeTruthy();
  });
});
