import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PLACEMENT_KEY, responseLayoutChangeEvent } from "../../request/response/response_placement";
import { saveSessionToken } from "../../service/session";
import { restoreService, serve, type SeenCall } from "../../service/testing/fake_service";
import { TabsStore } from "../../workspace/tabs/tabs_store";
import { workspaceProviders } from "../../workspace/workspace_controller_testing";
import { reloadCredentialCopy } from "../credential_store";
import { AppUpdaterProvider } from "../../features/updates/AppUpdaterProvider";
import { AppHeader } from "./AppHeader";
import { stubCssEscape, stubResizeObserver } from "../testing/jsdom_layout";

vi.mock("../toasts", () => ({ success: () => {}, error: () => {} }));
stubResizeObserver();
stubCssEscape();

const summary = (id: number, name: string) => ({ id, slug: `s${id}`, name, created_at: "" });
let lists: { workspaces: unknown[]; invited_workspaces: unknown[] };
let profile: unknown;
let calls: SeenCall[];

beforeEach(async () => {
  sessionStorage.clear();
  localStorage.clear();
  reloadCredentialCopy();
  await saveSessionToken("tok");
  TabsStore.getState().reset();
  lists = { workspaces: [summary(3, "Own")], invited_workspaces: [summary(9, "Guest")] };
  profile = { name: "Sara", mobile: "09120000000", email: "sara@example.com" };
  calls = serve((call) => {
    if (call.url === "/workspaces") return { status: 200, data: { status: true, data: structuredClone(lists) } };
    if (call.url === "/userInfo") return { status: 200, data: { status: true, data: profile } };
    if (call.url === "/invitations") return { status: 200, data: { status: true, data: [] } };
    if (call.url.endsWith("/invitations")) return { status: 200, data: { status: true, data: [] } };
    return { status: 200, data: { status: true, data: { id: 3, name: "Own", projects: [] } } };
  });
});
afterEach(() => {
  restoreService();
  vi.useRealTimers();
});

function mount(entry = "/?workspace=3") {
  render(
    <AppUpdaterProvider>
      <AppHeader />
    </AppUpdaterProvider>,
    { wrapper: workspaceProviders(entry).wrapper },
  );
}
const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("AppHeader", () => {
  it("disables auto request and invite without a workspace; the other controls work", async () => {
    lists = { workspaces: [], invited_workspaces: [] };
    mount("/");
    await screen.findByRole("button", { name: "Workspace: Workspaces" });
    expect(button("Auto request all endpoints").disabled).toBe(true);
    expect(button("Invite to workspace").disabled).toBe(true);
    for (const name of ["Invitations", "Account", "Response below — switch to side"]) expect(button(name).disabled).toBe(false);
  });

  it.each([
    ["an own workspace", "/?workspace=3", false],
    ["an invited workspace", "/?workspace=9", true],
  ])("in %s the invited chip and the invite button follow the membership", async (_, entry, invited) => {
    mount(entry);
    await screen.findByRole("button", { name: invited ? "Workspace: Guest" : "Workspace: Own" });
    expect(screen.queryByText("Invited") !== null).toBe(invited);
    expect(button("Invite to workspace").disabled).toBe(invited);
    expect(button("Auto request all endpoints").disabled).toBe(false);
  });

  it("asks for the workspace's invitations only while the invite dialog is open", async () => {
    mount();
    await screen.findByRole("button", { name: "Workspace: Own" });
    const asked = () => calls.filter((c) => c.url === "/workspace/3/invitations").length;
    expect(asked()).toBe(0);
    await userEvent.click(button("Invite to workspace"));
    const dialog = await screen.findByRole("dialog", { name: /Invite members/ });
    expect(within(dialog).getByText("Workspace · Own")).toBeTruthy();
    await waitFor(() => expect(asked()).toBe(1));
    await userEvent.click(within(dialog).getAllByRole("button", { name: "Close" })[0]);
    await waitFor(() => expect(screen.queryByRole("dialog", { name: /Invite members/ })).toBeNull());
  });

  it("sends the auto request event without detail", async () => {
    mount();
    await screen.findByRole("button", { name: "Workspace: Own" });
    const heard = vi.fn();
    window.addEventListener("kobu-open-auto-request", heard);
    await userEvent.click(button("Auto request all endpoints"));
    window.removeEventListener("kobu-open-auto-request", heard);
    expect(heard).toHaveBeenCalledTimes(1);
    expect((heard.mock.calls[0][0] as CustomEvent).detail).toBeNull();
  });

  it("switches the response placement, stores it and tells every listener", async () => {
    mount();
    const heard: unknown[] = [];
    const listen = (e: Event) => heard.push((e as CustomEvent).detail);
    window.addEventListener(responseLayoutChangeEvent, listen);
    await userEvent.click(button("Response below — switch to side"));
    expect(localStorage.getItem(PLACEMENT_KEY)).toBe("right");
    expect(heard).toEqual([{ placement: "right" }]);
    expect(button("Response on the side — switch to below")).toBeTruthy();
    // Another part of the screen announcing a placement moves the toggle too.
    act(() => void window.dispatchEvent(new CustomEvent(responseLayoutChangeEvent, { detail: { placement: "bottom" } })));
    act(() => void window.dispatchEvent(new CustomEvent(responseLayoutChangeEvent, { detail: {} })));
    expect(button("Response below — switch to side")).toBeTruthy();
    window.removeEventListener(responseLayoutChangeEvent, listen);
  });

  it("shows who is signed in and opens the settings in place of the account popover", async () => {
    mount();
    await userEvent.click(button("Account"));
    expect(await screen.findByText("Sara")).toBeTruthy();
    expect(screen.getByText("09120000000")).toBeTruthy();
    expect(screen.getByText("sara@example.com")).toBeTruthy();
    await userEvent.click(button("Settings"));
    const settings = await screen.findByRole("dialog", { name: "Settings" });
    await waitFor(() => expect(screen.queryByText("sara@example.com")).toBeNull());
    expect(within(settings).getByRole("tab", { name: "Appearance", selected: true })).toBeTruthy();
    expect(within(settings).getAllByRole("tab").map((t) => t.textContent)).toEqual(["Appearance", "Network", "Request logs", "MCP Server", "Help"]);

    await userEvent.click(within(settings).getByRole("tab", { name: "Help" }));
    const heard = vi.fn();
    window.addEventListener("kobu-open-onboarding-tour", heard);
    const startedAt = performance.now();
    await userEvent.click(within(settings).getByRole("button", { name: "Start onboarding" }));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Settings" })).toBeNull());
    await waitFor(() => expect(heard).toHaveBeenCalledTimes(1));
    expect(heard.mock.calls[0][0]).toBeInstanceOf(Event);
    expect(performance.now() - startedAt).toBeGreaterThanOrEqual(160);
    window.removeEventListener("kobu-open-onboarding-tour", heard);
  });

  it("offers Retry when the profile cannot be loaded", async () => {
    profile = null;
    restoreService();
    let fail = true;
    serve((call) => {
      if (call.url === "/userInfo") return fail ? { status: 200, data: { status: false, message: "Profile unavailable" } } : { status: 200, data: { status: true, data: { mobile: "0912" } } };
      if (call.url === "/workspaces") return { status: 200, data: { status: true, data: structuredClone(lists) } };
      return { status: 200, data: { status: true, data: [] } };
    });
    mount();
    await userEvent.click(button("Account"));
    expect(await screen.findByText("Profile unavailable", {}, { timeout: 4000 })).toBeTruthy();
    fail = false;
    await userEvent.click(button("Retry"));
    expect(await screen.findByText("0912")).toBeTruthy();
  });
});
