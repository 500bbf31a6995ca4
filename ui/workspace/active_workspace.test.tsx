import { act, renderHook, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { restoreService, serve, type SeenCall } from "../service/testing/fake_service";
import { saveSessionToken } from "../service/session";
import { reloadCredentialCopy } from "../shell/credential_store";
import { useActiveWorkspace } from "./active_workspace";
import { newEditorRequest } from "../request/editor_request";
import { TabsStore } from "./tabs/tabs_store";
import { useWorkspaceController } from "./workspace_controller";
import { workspaceProviders } from "./workspace_controller_testing";

const summary = (id: number) => ({ id, slug: `w${id}`, name: `W${id}`, created_at: "" });
let calls: SeenCall[];
let lists: { workspaces: unknown[]; invited_workspaces: unknown[] };
let listAnswered: Promise<void>;
let answerList: () => void;

beforeEach(async () => {
  sessionStorage.clear();
  reloadCredentialCopy();
  await saveSessionToken("tok");
  TabsStore.getState().reset();
  lists = { workspaces: [summary(3), summary(7)], invited_workspaces: [summary(7), summary(11)] };
  listAnswered = new Promise((resolve) => (answerList = resolve));
  calls = serve(async (call) => {
    if (call.url === "/workspaces") {
      await listAnswered;
      return { status: 200, data: { status: true, data: lists } };
    }
    const id = Number(call.url.split("/")[2]);
    // Workspace 7's detail answers with another workspace's tree.
    if (id === 7) return { status: 200, data: { status: true, data: { id: 8, name: "W8", projects: [] } } };
    return { status: 200, data: { status: true, data: { id, name: `W${id}`, projects: [] } } };
  });
});
afterEach(() => restoreService());

async function mount(entry: string) {
  const { wrapper, address } = workspaceProviders(entry);
  const hook = renderHook(() => useActiveWorkspace(), { wrapper });
  await act(async () => answerList());
  await waitFor(() => expect(hook.result.current.isPending).toBe(false));
  return { ...hook, address };
}

describe("useActiveWorkspace", () => {
  it("keeps a listed workspace from the address and leaves the address alone", async () => {
    const { result, address } = await mount("/?workspace=7&tab=x");
    expect(result.current.activeId).toBe(7);
    expect(result.current.active).toMatchObject({ id: 7, isInvited: false });
    expect(result.current.workspaces.map((w) => [w.id, w.isInvited])).toEqual([[3, false], [7, false], [11, true]]);
    expect(address.search).toBe("?workspace=7&tab=x");
    expect(address.navigationType).toBe("POP");
  });

  it.each([
    ["a workspace of someone else", "/?workspace=9&tab=x", "?workspace=3&tab=x"],
    ["letters", "/?workspace=abc", "?workspace=3"],
    ["zero", "/?workspace=0", "?workspace=3"],
    ["no parameter", "/", "?workspace=3"],
  ])("replaces %s with the first workspace, replacing the history entry", async (_name, entry, expected) => {
    const { result, address } = await mount(entry);
    expect(result.current.activeId).toBe(3);
    await waitFor(() => expect(address.search).toBe(expected));
    expect(address.navigationType).toBe("REPLACE");
  });

  it("removes the parameter when the member has no workspace", async () => {
    lists = { workspaces: [], invited_workspaces: [] };
    const { result, address } = await mount("/?workspace=7");
    expect(result.current.activeId).toBeNull();
    await waitFor(() => expect(address.search).toBe(""));
  });

  it("has no active workspace and asks for no detail while the list is loading", async () => {
    const { wrapper } = workspaceProviders("/?workspace=9");
    const { result } = renderHook(() => useWorkspaceController(), { wrapper });
    expect(result.current.activeId).toBeNull();
    await act(async () => answerList());
    await waitFor(() => expect(result.current.workspace).not.toBeNull());
    expect(result.current.activeId).toBe(3);
    expect(calls.map((c) => c.url)).toEqual(["/workspaces", "/workspaces/3"]);
  });

  it("holds no tree while the loaded one belongs to another workspace", async () => {
    const { wrapper } = workspaceProviders("/?workspace=7");
    const { result } = renderHook(() => useWorkspaceController(), { wrapper });
    await act(async () => answerList());
    await waitFor(() => expect(result.current.dataUpdatedAt).toBeGreaterThan(0));
    expect(result.current.activeId).toBe(7);
    expect(result.current.workspace).toBeNull();
    expect(result.current.workspaceIdMatches).toBe(false);
    expect(result.current.canReorderTree).toBe(true);
  });

  it("switches with setActiveId; an unlisted id falls back to the first workspace", async () => {
    const { result, address } = await mount("/?workspace=3");
    await act(async () => void (await result.current.setActiveId(11)));
    expect(address.search).toBe("?workspace=11");
    expect(result.current.activeId).toBe(11);
    await act(async () => void (await result.current.setActiveId(99)));
    await waitFor(() => expect(address.search).toBe("?workspace=3"));
  });
});

describe("switching workspace with unsaved tabs", () => {
  const dirtyTab = () => {
    TabsStore.getState().addTab({ id: "t", title: "t", request: newEditorRequest("t"), requestId: 1 });
    TabsStore.getState().updateTabRequest("t", { url: "http://edited" });
  };

  it.each([
    ["Cancel", false, "?workspace=3"],
    ["Discard", true, "?workspace=7"],
  ])("%s on the question", async (button, switched, search) => {
    const { result, address } = await mount("/?workspace=3");
    dirtyTab();
    let outcome: Promise<boolean> = Promise.resolve(false);
    act(() => void (outcome = result.current.setActiveId(7)));
    const dialog = await screen.findByRole("dialog");
    expect(dialog.textContent).toContain("Some open tabs have unsaved changes");
    await userEvent.click(screen.getByRole("button", { name: button }));
    await act(async () => expect(await outcome).toBe(switched));
    expect(address.search).toBe(search);
  });

  it("asks nothing when no tab is dirty", async () => {
    const { result, address } = await mount("/?workspace=3");
    await act(async () => expect(await result.current.setActiveId(7)).toBe(true));
    expect(address.search).toBe("?workspace=7");
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
