import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { workspaceQueryKey } from "../../service/query_keys";
import { saveSessionToken } from "../../service/session";
import { restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { OPEN_CREATE_WORKSPACE_EVENT } from "../screen/NoWorkspacePage";
import { TabsStore } from "../tabs/tabs_store";
import { workspaceProviders } from "../workspace_controller_testing";
import { WorkspaceSwitcher } from "./WorkspaceSwitcher";
import { clearToasts, toasts } from "../../shell/testing/recorded_toasts";

vi.mock("../../shell/toasts", () => import("../../shell/testing/recorded_toasts"));

const summary = (id: number, name: string) => ({ id, slug: `slug-${id}`, name, created_at: "" });
let lists: { workspaces: unknown[]; invited_workspaces: unknown[] };
let calls: SeenCall[];
let refuse: string | null;

beforeEach(async () => {
  sessionStorage.clear();
  reloadCredentialCopy();
  await saveSessionToken("tok");
  TabsStore.getState().reset();
  clearToasts();
  refuse = null;
  lists = { workspaces: [summary(3, "Team Alpha"), summary(4, "Beta")], invited_workspaces: [summary(9, "Guest Room")] };
  calls = serve((call) => {
    if (refuse && call.method === refuse) return { status: 422, data: { status: false, message: "Refused", errors: { name: ["Name taken"] } } };
    if (call.url === "/workspaces" && call.method === "GET") return { status: 200, data: { status: true, data: structuredClone(lists) } };
    if (call.url === "/workspaces" && call.method === "POST") {
      lists.workspaces.push(summary(5, (call.body as { name: string }).name));
      return { status: 200, data: { status: true, data: summary(5, "New") } };
    }
    if (call.method === "DELETE") {
      lists.workspaces = lists.workspaces.filter((w) => `/workspaces/${(w as { id: number }).id}` !== call.url);
      return { status: 200, data: { status: true, data: null } };
    }
    if (call.method === "PUT" || call.method === "PATCH") return { status: 200, data: { status: true, data: null } };
    const id = Number(call.url.split("/")[2]);
    return { status: 200, data: { status: true, data: { id, name: `W${id}`, projects: [] } } };
  });
});
afterEach(() => restoreService());

async function mount(entry = "/?workspace=3") {
  const providers = workspaceProviders(entry);
  render(<WorkspaceSwitcher />, { wrapper: providers.wrapper });
  const trigger = await screen.findByRole("button", { name: "Workspace: Team Alpha" });
  return { ...providers, trigger };
}

const openList = async (trigger: HTMLElement) => {
  await userEvent.click(trigger);
  return screen.findByRole("group", { name: "Workspaces" });
};

describe("WorkspaceSwitcher", () => {
  it("lists own and invited workspaces under their captions with the active one marked", async () => {
    const { trigger } = await mount();
    const list = await openList(trigger);
    const captions = within(list).getAllByText(/^(Your workspaces|Invited)$/).map((e) => e.textContent);
    expect(captions).toEqual(["Your workspaces", "Invited", "Invited"]); // the second "Invited" is the badge
    const active = within(list).getByRole("button", { current: true });
    expect(active.textContent).toContain("Team Alpha");
    expect(within(active).getByLabelText("Active workspace")).toBeTruthy();
    expect(within(list).getAllByRole("button", { current: true })).toHaveLength(1);
    // Own workspaces can be renamed and deleted; an invited one can only be chosen.
    expect(within(list).getByRole("button", { name: "Rename Beta" })).toBeTruthy();
    expect(within(list).getByRole("button", { name: "Delete Team Alpha" })).toBeTruthy();
    expect(within(list).queryByRole("button", { name: "Rename Guest Room" })).toBeNull();
    expect(within(list).queryByRole("button", { name: "Delete Guest Room" })).toBeNull();
  });

  it("shows one plain list for a member with only own workspaces", async () => {
    lists.invited_workspaces = [];
    const { trigger } = await mount();
    const list = await openList(trigger);
    expect(within(list).queryByText("Your workspaces")).toBeNull();
    expect(within(list).queryByText("Invited")).toBeNull();
  });

  it("switches to another workspace and loads its tree afresh; the active one only closes", async () => {
    const { trigger, address, client } = await mount();
    client.setQueryData(workspaceQueryKey(9), { id: 9, name: "old copy", projects: [] });
    await userEvent.click(within(await openList(trigger)).getByRole("button", { name: /Guest Room/ }));
    await waitFor(() => expect(address.search).toBe("?workspace=9"));
    expect(client.getQueryState(workspaceQueryKey(9))?.isInvalidated).toBe(true);
    expect(await screen.findByRole("button", { name: "Workspace: Guest Room" })).toBeTruthy();

    const before = calls.length;
    await userEvent.click(within(await openList(screen.getByRole("button", { name: "Workspace: Guest Room" }))).getByRole("button", { name: /Guest Room/ }));
    await waitFor(() => expect(screen.queryByRole("group", { name: "Workspaces" })).toBeNull());
    expect(address.search).toBe("?workspace=9");
    expect(calls.slice(before)).toEqual([]);
  });

  it("creates a workspace from the no-workspace page's event without making it active", async () => {
    const { address } = await mount();
    act(() => void window.dispatchEvent(new CustomEvent(OPEN_CREATE_WORKSPACE_EVENT)));
    const dialog = await screen.findByRole("dialog", { name: "Create workspace" });
    await userEvent.type(within(dialog).getByPlaceholderText("Workspace name"), "  Night Shift ");
    await userEvent.click(within(dialog).getByRole("button", { name: "Create" }));
    await waitFor(() => expect(toasts.success).toEqual(["Workspace created"]));
    expect(calls.find((c) => c.method === "POST")?.body).toEqual({ name: "Night Shift" });
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Create workspace" })).toBeNull());
    expect(address.search).toBe("?workspace=3");
    const list = await openList(screen.getByRole("button", { name: "Workspace: Team Alpha" }));
    expect(within(list).getByText("Night Shift")).toBeTruthy();
  });

  it("keeps the rename dialog open with the service's refusal", async () => {
    const { trigger } = await mount();
    refuse = "PATCH";
    await userEvent.click(within(await openList(trigger)).getByRole("button", { name: "Rename Beta" }));
    const dialog = await screen.findByRole("dialog", { name: "Rename workspace" });
    const field = within(dialog).getByPlaceholderText("Workspace name") as HTMLInputElement;
    expect(field.value).toBe("Beta");
    await userEvent.clear(field);
    await userEvent.type(field, "Gamma");
    await userEvent.click(within(dialog).getByRole("button", { name: "Save" }));
    await waitFor(() => expect(toasts.error).toEqual(["Name taken"]));
    expect(screen.getByRole("dialog", { name: "Rename workspace" })).toBeTruthy();
    expect(toasts.success).toEqual([]);
  });

  it.each([
    ["another own workspace exists", [summary(3, "Team Alpha"), summary(4, "Beta")], "?workspace=4", "Beta"],
    ["only invited ones remain", [summary(3, "Team Alpha")], "?workspace=9", "Guest Room"],
  ])("deleting the active workspace when %s moves to the right one", async (_, own, search, shown) => {
    lists.workspaces = own;
    const { trigger, address } = await mount();
    await userEvent.click(within(await openList(trigger)).getByRole("button", { name: "Delete Team Alpha" }));
    const dialog = await screen.findByRole("dialog", { name: "Delete workspace" });
    expect(dialog.textContent).toContain('Delete workspace "Team Alpha"? This cannot be undone.');
    await userEvent.click(within(dialog).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(toasts.success).toEqual(["Workspace deleted"]));
    expect(calls.some((c) => c.method === "DELETE" && c.url === "/workspaces/3")).toBe(true);
    await waitFor(() => expect(address.search).toBe(search));
    expect(await screen.findByRole("button", { name: `Workspace: ${shown}` })).toBeTruthy();
  });
});
