import { beforeEach, describe, expect, it } from "vitest";
import { newEditorRequest } from "../../request/editor_request";
import {
  OPEN_TABS_KEY,
  OPEN_TABS_KEY_V1,
  type PersistedTabGroup,
  projectOfTab,
  readOpenTabs,
  readTabGroup,
  restoreTabGroup,
  saveAllTabGroups,
  saveTabGroup,
  tabGroupKey,
} from "./tab_persistence";
import type { RequestTab } from "./tabs_store";
import { tabsTree } from "./tabs_fixture";

const tree = tabsTree();
const tab = (id: string, extra: Partial<RequestTab> = {}): RequestTab => ({
  id,
  title: id,
  isDirty: false,
  sourceExamples: [],
  ...extra,
});
const stored = () => JSON.parse(localStorage.getItem(OPEN_TABS_KEY) ?? "null");

beforeEach(() => localStorage.clear());

describe("reading the open-tabs map", () => {
  it.each([
    ["nothing stored", null, {}],
    ["not JSON", "{oops", {}],
    ["null", "null", {}],
    ["a list", "[1,2]", {}],
    ["a number", "7", {}],
    ["a map", '{"1:2":{"tabs":[],"activeTabId":null}}', { "1:2": { tabs: [], activeTabId: null } }],
  ])("%s under the current key", (_name, text, expected) => {
    if (text !== null) localStorage.setItem(OPEN_TABS_KEY, text);
    expect(readOpenTabs()).toEqual(expected);
  });

  it("falls back to the older key only when the current one is absent, and keeps it", () => {
    const old = { "1:1": { tabs: [{ id: "x", title: "x", requestId: 100 }], activeTabId: "x" } };
    localStorage.setItem(OPEN_TABS_KEY_V1, JSON.stringify(old));
    expect(readTabGroup(1, 1)?.activeTabId).toBe("x");
    saveTabGroup(1, 2, [tab("m", { requestId: 300, projectId: 2 })], "m", tree);
    expect(Object.keys(stored()).sort()).toEqual(["1:1", "1:2"]);
    expect(JSON.parse(localStorage.getItem(OPEN_TABS_KEY_V1)!)).toEqual(old);
    localStorage.setItem(OPEN_TABS_KEY, "{}");
    expect(readTabGroup(1, 1)).toBeNull();
  });

  it("treats a group whose tabs are not a list as absent", () => {
    localStorage.setItem(OPEN_TABS_KEY, JSON.stringify({ "1:1": { tabs: "no", activeTabId: null }, "1:2": 5 }));
    expect(readTabGroup(1, 1)).toBeNull();
    expect(readTabGroup(1, 2)).toBeNull();
  });
});

describe("saving", () => {
  it("stores identities only, never contents or credentials", () => {
    const request = { ...newEditorRequest("Secret"), body: "password=hunter2", authType: "bearer" as const, authToken: "tok" };
    saveTabGroup(
      1,
      1,
      [tab("a", { requestId: 100, folderId: 10, request, baselineRequest: request, isDirty: true, editorSubTab: "body", requestRevision: 3, baselineExampleResponse: "r" })],
      "a",
      tree,
    );
    const text = localStorage.getItem(OPEN_TABS_KEY)!;
    expect(JSON.parse(text)).toEqual({
      [tabGroupKey(1, 1)]: { tabs: [{ id: "a", title: "a", requestId: 100, folderId: 10, projectId: 1, editorSubTab: "body" }], activeTabId: "a" },
    });
    expect(text).not.toMatch(/hunter2|tok|Secret/);
  });

  it("keeps the project's own tabs and tabs without a project, replacing only its group", () => {
    localStorage.setItem(OPEN_TABS_KEY, JSON.stringify({ "1:1": { tabs: [{ id: "old", title: "", requestId: 200 }], activeTabId: "old" }, "2:1": { tabs: [], activeTabId: null } }));
    saveTabGroup(1, 1, [tab("a", { requestId: 100, folderId: 10 }), tab("m", { requestId: 300, folderId: 30 }), tab("d")], "m", tree);
    expect(stored()["1:1"]).toEqual({ tabs: [{ id: "a", title: "a", requestId: 100, folderId: 10, projectId: 1 }, { id: "d", title: "d" }], activeTabId: "m" });
    expect(stored()["2:1"]).toEqual({ tabs: [], activeTabId: null });
  });

  it("saves a mixed list one group per project, choosing each group's active tab", () => {
    saveAllTabGroups(
      1,
      [tab("a", { requestId: 100, folderId: 10 }), tab("b", { requestId: 200, projectId: 1, isHidden: true }), tab("m", { requestId: 300, folderId: 30 }), tab("d")],
      "m",
      tree,
    );
    expect(stored()["1:1"].activeTabId).toBe("a");
    expect(stored()["1:1"].tabs.map((t: { id: string }) => t.id)).toEqual(["a", "b"]);
    expect(stored()["1:2"]).toMatchObject({ activeTabId: "m" });
    expect(Object.keys(stored())).toHaveLength(2);
  });

  it("finds a tab's project by its own id or its folder", () => {
    expect(projectOfTab({ projectId: "2" as unknown as number }, tree)).toBe(2);
    expect(projectOfTab({ folderId: 30 }, tree)).toBe(2);
    expect(projectOfTab({ folderId: 30 })).toBeUndefined();
    expect(projectOfTab({ folderId: 999 }, tree)).toBeUndefined();
  });
});

describe("restoreTabGroup", () => {
  const restore = (tabs: unknown[], activeTabId: string | null, t = tree) =>
    restoreTabGroup(t, { tabs, activeTabId } as PersistedTabGroup);

  it("rebuilds a request tab clean from the tree, with the tree's name", () => {
    const { tabs, activeTabId } = restore([{ id: "a", title: "Old", requestId: 100, folderId: 99, editorSubTab: "headers" }], "a", tabsTree({ listName: "Renamed" }));
    expect(activeTabId).toBe("a");
    expect(tabs[0]).toMatchObject({ id: "a", title: "Renamed", requestId: 100, folderId: 10, projectId: 1, isDirty: false, editorSubTab: "headers" });
    expect(tabs[0].request?.url).toBe("http://127.0.0.1/orders");
    expect(tabs[0].baselineRequest).toEqual(tabs[0].request);
    expect(tabs[0].baselineRequest).not.toBe(tabs[0].request);
    expect(tabs[0].sourceExamples.map((e) => Number(e.id))).toEqual([900, 901]);
  });

  it("keeps the stored title when the tree's name is empty", () => {
    expect(restore([{ id: "a", title: "Kept", requestId: 100 }], "a", tabsTree({ listName: "" })).tabs[0].title).toBe("Kept");
  });

  it("adds one hidden parent tab after two example tabs of one request", () => {
    const { tabs, activeTabId } = restore(
      [
        { id: "e1", title: "x", requestId: 100, exampleId: 900 },
        { id: "e2", title: "Stored", requestId: 100, exampleId: 901 },
      ],
      "e2",
    );
    expect(tabs.map((t) => [t.id, !!t.isHidden])).toEqual([["e1", false], ["e2", false], ["parent-100", true]]);
    expect(tabs[1].title).toBe("Stored");
    expect(tabs[0].request).toMatchObject({ name: "Ok", method: "GET", url: "http://127.0.0.1/orders", params: [] });
    expect(tabs[0].baselineRequest).toBeUndefined();
    expect(activeTabId).toBe("e2");
  });

  it("drops drafts, gone items and foreign entries; picks the last visible tab when the active one is gone", () => {
    const { tabs, activeTabId } = restore(
      [
        { id: "a", title: "a", requestId: 100 },
        { id: "m", title: "m", requestId: 300 },
        { id: "gone", title: "g", requestId: 555 },
        { id: "ex-gone", title: "g", requestId: 100, exampleId: 999 },
        { id: "draft", title: "New Request" },
        null,
        "text",
        { id: 5, requestId: 100 },
        { id: "b", title: "b", requestId: "200", editorSubTab: "bogus" },
      ],
      "draft",
    );
    expect(tabs.map((t) => t.id)).toEqual(["a", "m", "b"]);
    expect(tabs[2].editorSubTab).toBeUndefined();
    expect(activeTabId).toBe("b");
  });

  it.each([
    ["a stored hidden tab stays hidden without its examples", [{ id: "h", title: "", requestId: 100, isHidden: true }], "h", "h"],
    ["all hidden and the active one dropped", [{ id: "h", title: "", requestId: 100, isHidden: true }], "gone", null],
    ["nothing stored", [], null, null],
  ])("%s", (_name, stored, active, expectedActive) => {
    const { tabs, activeTabId } = restore(stored, active);
    expect(tabs.every((t) => t.isHidden)).toBe(true);
    expect(activeTabId).toBe(expectedActive);
  });
});
