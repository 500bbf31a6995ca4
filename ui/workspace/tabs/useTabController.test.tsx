import { act, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { saveSessionToken } from "../../service/session";
import { useExampleDetail } from "../../service/queries";
import type { Workspace } from "../../service/records";
import { restoreService, serve } from "../../service/testing/fake_service";
import { reloadCredentialCopy } from "../../shell/credential_store";
import { workspaceProviders } from "../workspace_controller_testing";
import { OPEN_TABS_KEY, tabGroupKey } from "./tab_persistence";
import { type RequestTab, TabsStore } from "./tabs_store";
import { tabsTree } from "./tabs_fixture";
import { registerTabSaver } from "./unsaved_tabs_store";
import { useTabController } from "./useTabController";

const store = () => TabsStore.getState();
const shown = () => store().tabs.filter((t) => !t.isHidden).map((t) => t.id);
const stored = () => JSON.parse(localStorage.getItem(OPEN_TABS_KEY) ?? "{}");
const storeGroup = (projectId: number, tabs: object[], activeTabId: string | null) =>
  localStorage.setItem(OPEN_TABS_KEY, JSON.stringify({ ...stored(), [tabGroupKey(1, projectId)]: { tabs, activeTabId } }));

let onWorkspaceChange: ReturnType<typeof vi.fn<() => void>>;

beforeEach(async () => {
  localStorage.clear();
  sessionStorage.clear();
  reloadCredentialCopy();
  await saveSessionToken("tok");
  store().reset();
  onWorkspaceChange = vi.fn<() => void>();
  serve(() => ({ status: 200, data: { id: 900, name: "Ok", body: '{"full":true}', body_type: "json", status: 200 } }));
});
afterEach(() => restoreService());

function mount(tree: Workspace = tabsTree(), activeId: number = 1) {
  const { wrapper, client } = workspaceProviders("/");
  const hook = renderHook(
    (props: { tree: Workspace; activeId: number }) =>
      useTabController({ activeId: props.activeId, workspace: props.tree, queryClient: client, useExampleDetail, onWorkspaceChange }),
    { wrapper, initialProps: { tree, activeId } },
  );
  return { ...hook, client };
}

describe("restoring and opening from the tree", () => {
  it("keeps the strip empty until a selection, then restores the project's tabs without opening one", async () => {
    storeGroup(1, [{ id: "s", title: "", requestId: 200 }], "s");
    const { result } = mount();
    expect(store().tabs).toEqual([]);
    await act(async () => void (await result.current.onSelectFolder(10)));
    expect(shown()).toEqual(["s"]);
    expect(store().activeTabId).toBe("s");
    expect(result.current.currentProjectIdForEnvironments).toBe(1);
  });

  it("opens a request tab, and shows and activates a hidden one", async () => {
    const { result } = mount();
    await act(async () => void (await result.current.onSelectRequest({ requestId: 100, folderId: 10 })));
    const opened = store().tabs[0];
    expect(opened).toMatchObject({ title: "List", requestId: 100, folderId: 10, projectId: 1, isDirty: false });
    expect(result.current.expanded).toMatchObject({ "project:1": true, "folder:10": true });
    await act(async () => void (await result.current.onSelectExample({ exampleId: 900, requestId: 100, folderId: 10 })));
    act(() => result.current.performCloseTab(opened));
    expect(store().tabs.find((t) => t.id === opened.id)?.isHidden).toBe(true);
    await act(async () => void (await result.current.onSelectRequest({ requestId: 100, folderId: 10 })));
    expect(store().activeTabId).toBe(opened.id);
    expect(shown()).toContain(opened.id);
  });

  it("opens an example of a request without a tab behind a hidden request tab, once", async () => {
    const { result } = mount();
    const open = () => act(async () => void (await result.current.onOpenExample({ exampleId: 900, requestId: 100, folderId: 10 })));
    await open();
    expect(store().tabs.map((t) => [t.requestId, t.exampleId, !!t.isHidden])).toEqual([[100, undefined, true], [100, 900, false]]);
    const exampleTab = store().tabs[1];
    expect(store().activeTabId).toBe(exampleTab.id);
    expect(exampleTab.title).toBe("Ok");
    await act(async () => void (await result.current.onSelectRequest({ requestId: 200, folderId: 20 })));
    await open();
    expect(store().tabs).toHaveLength(3);
    expect(store().activeTabId).toBe(exampleTab.id);
  });

  it("replaces an example tab's stub with the fetched example and caches it", async () => {
    const { result } = mount();
    await act(async () => void (await result.current.onOpenExample({ exampleId: 900, requestId: 100, folderId: 10 })));
    await vi.waitFor(() => expect(store().tabs[1].request?.body).toBe('{"full":true}'));
    expect(store().tabs[1]).toMatchObject({ isDirty: false });
    expect(store().tabs[1].baselineRequest).toEqual(store().tabs[1].request);
  });
});

describe("closing tabs", () => {
  async function withTwoRequestTabs() {
    const hook = mount();
    await act(async () => void (await hook.result.current.onSelectRequest({ requestId: 100, folderId: 10 })));
    await act(async () => void (await hook.result.current.onSelectRequest({ requestId: 200, folderId: 20 })));
    return hook;
  }

  it("closes a clean tab at once and selects the newly active tab's request", async () => {
    const { result } = await withTwoRequestTabs();
    act(() => result.current.handleCloseTabRequest(store().tabs[1]));
    expect(store().tabs.map((t) => t.requestId)).toEqual([100]);
    expect(result.current.selection).toEqual({ kind: "request", requestId: 100, folderId: 10 });
    act(() => result.current.handleCloseTabRequest(store().tabs[0]));
    expect(result.current.selection).toBeNull();
  });

  it("raises the question for a dirty tab and closes nothing", async () => {
    const { result } = await withTwoRequestTabs();
    const tab = store().tabs[1];
    act(() => store().updateTabRequest(tab.id, { url: "http://edited" }));
    act(() => result.current.handleCloseTabRequest(tab));
    expect(store().tabs).toHaveLength(2);
    expect(result.current.pendingCloseTab?.id).toBe(tab.id);
    expect(result.current.pendingCloseTabRef.current?.id).toBe(tab.id);
  });

  it("Discard on a request tab with an open example tab leaves a hidden tab holding the saved copy", async () => {
    const { result } = mount();
    await act(async () => void (await result.current.onSelectRequest({ requestId: 100, folderId: 10 })));
    const requestTab = store().tabs[0];
    await act(async () => void (await result.current.onOpenExample({ exampleId: 901, requestId: 100, folderId: 10 })));
    act(() => store().updateTabRequest(requestTab.id, { url: "http://edited", name: "Mine" }));
    act(() => result.current.discardAndCloseTab(store().tabs[0]));
    const hidden = store().tabs[0];
    expect(hidden).toMatchObject({ isHidden: true, isDirty: false, title: "List" });
    expect(hidden.request!.url).toBe("http://127.0.0.1/orders");
  });
});

describe("switching project and workspace", () => {
  const dirtyList = async (result: { current: ReturnType<typeof useTabController> }) => {
    await act(async () => void (await result.current.onSelectRequest({ requestId: 100, folderId: 10 })));
    act(() => store().updateTabRequest(store().tabs[0].id, { url: "http://edited" }));
  };

  it("stores the project's tabs and restores the other project's", async () => {
    storeGroup(2, [{ id: "m", title: "", requestId: 300 }], "m");
    const { result } = mount();
    await act(async () => void (await result.current.onSelectRequest({ requestId: 100, folderId: 10 })));
    const listTab = store().tabs[0].id;
    await act(async () => void (await result.current.onSelectProject(2)));
    expect(shown()).toEqual(["m"]);
    expect(stored()["1:1"].tabs.map((t: RequestTab) => t.id)).toEqual([listTab]);
    await act(async () => void (await result.current.onSelectFolder(10)));
    expect(shown()).toEqual([listTab]);
  });

  it.each([
    ["Cancel", false],
    ["Discard", true],
  ])("asks before swapping out unsaved tabs: %s", async (button, swapped) => {
    const { result } = mount();
    await dirtyList(result);
    let moved: Promise<boolean> = Promise.resolve(false);
    act(() => void (moved = result.current.onSelectProject(2)));
    await userEvent.click(await screen.findByRole("button", { name: button }));
    await act(async () => expect(await moved).toBe(swapped));
    expect(result.current.selection?.kind).toBe(swapped ? "project" : "request");
    expect(store().tabs.some((t) => t.isDirty)).toBe(!swapped);
  });

  it.each([
    ["every save succeeds", true],
    ["a save fails", false],
  ])("Save & Close goes on only when %s", async (_name, saves) => {
    const saved: string[] = [];
    const unregister = registerTabSaver(async (tab) => {
      saved.push(tab.id);
      if (saves) store().setTabSaved(tab.id, Number(tab.requestId), tab.title);
      return saves;
    });
    const { result } = mount();
    await dirtyList(result);
    const dirtyId = store().tabs[0].id;
    let moved: Promise<boolean> = Promise.resolve(false);
    act(() => void (moved = result.current.onSelectProject(2)));
    await userEvent.click(await screen.findByRole("button", { name: "Save & Close" }));
    if (saves) await act(async () => expect(await moved).toBe(true));
    else expect(screen.getByRole("dialog")).toBeTruthy();
    expect(saved).toEqual([dirtyId]);
    expect(result.current.selection?.kind).toBe(saves ? "project" : "request");
    unregister();
  });

  it("stores every project's tabs when the workspace changes and empties the store", async () => {
    const { result, rerender } = mount();
    await act(async () => void (await result.current.onSelectRequest({ requestId: 100, folderId: 10 })));
    const tree2 = { ...tabsTree(), id: 2 } as Workspace;
    rerender({ tree: tree2, activeId: 2 });
    expect(store().tabs).toEqual([]);
    expect(result.current.selection).toBeNull();
    expect(onWorkspaceChange).toHaveBeenCalledTimes(2);
    expect(stored()["1:1"].tabs).toHaveLength(1);
  });

  it("remembers the tabs 250 ms after the last change, identities only", async () => {
    vi.useFakeTimers();
    try {
      const { result } = mount();
      await act(async () => void (await result.current.onSelectRequest({ requestId: 100, folderId: 10 })));
      act(() => store().updateTabRequest(store().tabs[0].id, { body: "secret-body" }));
      await act(() => vi.advanceTimersByTimeAsync(249));
      expect(stored()["1:1"]).toBeUndefined();
      await act(() => vi.advanceTimersByTimeAsync(1));
      expect(stored()["1:1"].tabs).toHaveLength(1);
      expect(localStorage.getItem(OPEN_TABS_KEY)).not.toContain("secret-body");
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("auto request", () => {
  it("opens on the header's window event", () => {
    const { result } = mount();
    act(() => void window.dispatchEvent(new Event("kobu-open-auto-request")));
    expect(result.current.autoRequestOpen).toBe(true);
  });
});
