import { describe, expect, it } from "vitest";
import { buildTab, type RequestTab } from "../tabs/tabs_store";
import { nextVisibleTab, scrollToReveal, tabBadges, tabMethod, tabsClosedBy, visibleTabs } from "./tab_strip_rules";
import { newEditorRequest } from "../../request/editor_request";

const tab = (over: Partial<RequestTab>): RequestTab => buildTab({ title: "t", ...over });

describe("visibleTabs", () => {
  const tabs = [
    tab({ id: "a", projectId: 1 }),
    tab({ id: "b", projectId: 2 }),
    tab({ id: "c" }),
    tab({ id: "d", projectId: 1, isHidden: true }),
  ];
  it.each([
    [1, ["a", "c"]],
    ["2", ["b", "c"]],
    [null, ["a", "b", "c"]],
  ])("project %j shows %j", (projectId, ids) => {
    expect(visibleTabs(tabs, projectId as number | null).map((t) => t.id)).toEqual(ids);
  });
});

describe("tab labels", () => {
  const request = newEditorRequest("r", "POST");
  it.each<[string, Partial<RequestTab>, string]>([
    ["request", { requestId: 1, request }, "POST"],
    ["example with its own method", { requestId: 1, exampleId: 9, request, sourceExamples: [{ id: 9, url: "", method: "put" }] }, "PUT"],
    ["example without one", { requestId: 1, exampleId: 9, request, sourceExamples: [{ id: 9, url: "" }] }, "POST"],
    ["example with neither", { exampleId: 9, sourceExamples: [] }, "GET"],
  ])("%s shows %s", (_, over, method) => {
    expect(tabMethod(tab(over))).toBe(method);
  });

  it.each<[string, Partial<RequestTab>, ReturnType<typeof tabBadges>]>([
    ["a dirty draft", { isDirty: true }, { example: false, draft: true, dirtyDot: false }],
    ["a dirty example", { requestId: 1, exampleId: 2, isDirty: true }, { example: true, draft: false, dirtyDot: true }],
    ["a clean request", { requestId: 1 }, { example: false, draft: false, dirtyDot: false }],
  ])("%s", (_, over, badges) => {
    expect(tabBadges(tab(over))).toEqual(badges);
  });
});

describe("tab menu", () => {
  const visible = ["a", "b", "c"].map((id) => tab({ id }));
  it.each([
    ["close", "b", ["b"]],
    ["close-others", "b", ["a", "c"]],
    ["close-all", "b", ["a", "b", "c"]],
    ["next", "b", []],
  ] as const)("%s on %s closes %j", (action, id, closed) => {
    expect(tabsClosedBy(action, visible, visible.find((t) => t.id === id)!).map((t) => t.id)).toEqual(closed);
  });

  it("offers no next tab after the last one", () => {
    expect(nextVisibleTab(visible, visible[0])?.id).toBe("b");
    expect(nextVisibleTab(visible, visible[2])).toBeNull();
  });
});

describe("scrollToReveal", () => {
  it.each([
    [{ left: 10, right: 50 }, 0],
    [{ left: -20, right: 20 }, -28],
    [{ left: 80, right: 130 }, 38],
  ])("tab %j scrolls by %d", (rect, by) => {
    expect(scrollToReveal({ left: 0, right: 100 }, rect)).toBe(by);
  });
});
