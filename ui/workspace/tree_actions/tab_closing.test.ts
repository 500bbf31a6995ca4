import { describe, expect, it } from "vitest";
import type { RequestTab } from "../tabs/tabs_store";
import { tabsAfterDelete } from "./tab_closing";

const tab = (id: string, extra: Partial<RequestTab> = {}): RequestTab => ({ id, title: id, isDirty: false, sourceExamples: [], requestId: 1, folderId: 10, ...extra });
const inFolder10 = (t: RequestTab) => t.folderId === 10;

describe("tabsAfterDelete", () => {
  it.each([
    ["clean tabs of the deleted item close; the active one falls back to the last visible tab", [tab("a"), tab("b", { folderId: 20 }), tab("c"), tab("h", { folderId: 20, isHidden: true })], "c", ["b", "h"], "b"],
    ["a tab outside keeps being active", [tab("a"), tab("b", { folderId: 20 })], "b", ["b"], "b"],
    ["nothing visible left: no active tab", [tab("a"), tab("h", { folderId: 20, isHidden: true })], "a", ["h"], null],
    ["a dirty tab stays, as a draft, and stays active", [tab("a", { isDirty: true }), tab("b", { folderId: 20 })], "a", ["a", "b"], "a"],
  ])("%s", (_name, tabs, active, keptIds, nextActive) => {
    const next = tabsAfterDelete(tabs, active, inFolder10);
    expect(next.tabs.map((t) => t.id)).toEqual(keptIds);
    expect(next.activeTabId).toBe(nextActive);
  });

  it("turns a dirty tab into a draft that keeps its content and title", () => {
    const dirty = tab("a", { isDirty: true, exampleId: 5, baselineRequest: undefined, title: "Mine" });
    const [draft] = tabsAfterDelete([dirty], "a", inFolder10).tabs;
    expect(draft).toMatchObject({ id: "a", title: "Mine", isDirty: true, requestId: undefined, exampleId: undefined, folderId: undefined });
  });
});
