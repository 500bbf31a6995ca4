import { beforeEach, describe, expect, it } from "vitest";
import { newEditorRequest } from "../../request/editor_request";
import { hasVisibleDirtyTab, type NewTab, randomTabId, type RequestTab, TabsStore } from "./tabs_store";

const store = () => TabsStore.getState();
const ids = () => store().tabs.map((t) => t.id);
const tab = (id: string, extra: NewTab = {}): NewTab => ({ id, title: id, request: newEditorRequest(id), ...extra });

beforeEach(() => store().reset());

describe("addTab", () => {
  it("gives a tab without an id seven base-36 characters and activates it", () => {
    store().addTab({ title: "t" });
    expect(store().tabs[0].id).toMatch(/^[0-9a-z]{7}$/);
    expect(store().activeTabId).toBe(store().tabs[0].id);
    expect(randomTabId()).not.toBe(randomTabId());
  });

  it("keeps a separate baseline copy and a clean flag when only a request is given", () => {
    store().addTab(tab("a"));
    const added = store().tabs[0];
    expect(added.isDirty).toBe(false);
    expect(added.baselineRequest).toEqual(added.request);
    added.request!.params.push({ id: "p", key: "k", value: "v", enabled: true });
    expect(store().tabs[0].baselineRequest!.params).toEqual([]);
  });

  it.each([
    ["differing baseline", { baselineRequest: { ...newEditorRequest("a"), url: "http://x" } }, true],
    ["given flag wins", { baselineRequest: { ...newEditorRequest("a"), url: "http://x" }, isDirty: false }, false],
    ["no request at all", { request: undefined }, false],
  ])("derives isDirty: %s", (_name, extra, dirty) => {
    store().addTab(tab("a", extra as NewTab));
    expect(store().tabs[0].isDirty).toBe(dirty);
  });

  it("only activates an open tab of the same id and leaves its content", () => {
    store().addTab(tab("a", { title: "first" }));
    store().addTab(tab("b"));
    store().addTab(tab("a", { title: "second" }));
    expect(ids()).toEqual(["a", "b"]);
    expect(store().activeTabId).toBe("a");
    expect(store().tabs[0].title).toBe("first");
  });
});

describe("dirty rule", () => {
  it("follows edits away from and back to the baseline", () => {
    store().addTab(tab("a"));
    store().updateTabRequest("a", { url: "http://changed" });
    expect(store().tabs[0].isDirty).toBe(true);
    store().updateTabRequest("a", { url: "" });
    expect(store().tabs[0].isDirty).toBe(false);
  });

  it("marks a tab without a baseline dirty on its first edit (a restored example stub)", () => {
    store().replaceTabs([{ id: "e", title: "e", request: newEditorRequest("e"), isDirty: false, sourceExamples: [] }], "e");
    store().updateTabRequest("e", { name: "e" });
    expect(store().tabs[0].isDirty).toBe(true);
  });

  it("leaves a tab without a request alone", () => {
    store().addTab({ id: "n", title: "n" });
    store().updateTabRequest("n", { url: "x" });
    expect(store().tabs[0].request).toBeUndefined();
    expect(store().tabs[0].isDirty).toBe(false);
  });

  it("replaceTabRequest and setTabSaved move the baseline to the content", () => {
    store().addTab(tab("a"));
    store().updateTabRequest("a", { url: "http://one" });
    store().setTabSaved("a", 7, "Saved");
    const saved = store().tabs[0];
    expect(saved).toMatchObject({ requestId: 7, title: "Saved", isDirty: false });
    expect(saved.baselineRequest).toEqual(saved.request);
    expect(saved.baselineRequest).not.toBe(saved.request);
    store().replaceTabRequest("a", { ...newEditorRequest("b"), url: "http://two" });
    expect(store().tabs[0].baselineRequest!.url).toBe("http://two");
    store().updateTabRequest("a", { url: "http://two" });
    expect(store().tabs[0].isDirty).toBe(false);
  });

  it.each([
    ["carries null", { exampleResponseBaseline: null }, null],
    ["carries a text", { exampleResponseBaseline: "{}" }, "{}"],
    ["lacks the key", {}, "old"],
  ])("setTabSaved with options that %s", (_name, options, expected) => {
    store().addTab(tab("a", { baselineExampleResponse: "old" }));
    store().setTabSaved("a", 1, "a", options);
    expect(store().tabs[0].baselineExampleResponse).toBe(expected);
  });
});

describe("closeTab", () => {
  const visible = (...names: string[]) => names.map((n) => tab(n));
  const open = (tabs: NewTab[], active: string) => {
    for (const t of tabs) store().addTab(t);
    store().setActiveTab(active);
  };

  it.each([
    ["active third of four", ["A", "B", "C", "D"], "C", "C", ["A", "B", "D"], "B"],
    ["active first", ["A", "B", "C", "D"], "A", "A", ["B", "C", "D"], "B"],
    ["a tab that is not active", ["A", "B", "C"], "A", "C", ["A", "B"], "A"],
    ["the only tab", ["A"], "A", "A", [], null],
    ["an unknown id", ["A", "B"], "B", "Z", ["A", "B"], "B"],
  ])("%s", (_name, names, active, closed, left, nextActive) => {
    open(visible(...names), active);
    store().closeTab(closed);
    expect(ids()).toEqual(left);
    expect(store().activeTabId).toBe(nextActive);
  });

  it("never activates a hidden tab; the only visible tab closing leaves none active", () => {
    open([tab("H", { isHidden: true }), tab("A")], "A");
    store().closeTab("A");
    expect(ids()).toEqual(["H"]);
    expect(store().activeTabId).toBeNull();
  });

  describe("request tab with example tabs", () => {
    beforeEach(() => {
      open(
        [
          tab("R", { requestId: 5 }),
          tab("E1", { requestId: 5, exampleId: 1 }),
          tab("E2", { requestId: "5" as unknown as number, exampleId: 2 }),
        ],
        "R",
      );
    });

    it("hides the request tab in place and activates the first example tab", () => {
      store().closeTab("R");
      expect(ids()).toEqual(["R", "E1", "E2"]);
      expect(store().tabs[0].isHidden).toBe(true);
      expect(store().activeTabId).toBe("E1");
      expect(store().getTabByRequestId(5)?.id).toBe("R");
    });

    it("removes the hidden request tab with the last example tab, not before", () => {
      store().closeTab("R");
      store().closeTab("E1");
      expect(ids()).toEqual(["R", "E2"]);
      store().closeTab("E2");
      expect(ids()).toEqual([]);
      expect(store().activeTabId).toBeNull();
    });

    it("keeps a visible request tab when its last example tab closes", () => {
      store().closeTab("E1");
      store().closeTab("E2");
      expect(ids()).toEqual(["R"]);
    });

    it("lists example tabs per request and finds tabs by ids given as text", () => {
      expect(store().getExampleTabsForRequest("5").map((t) => t.id)).toEqual(["E1", "E2"]);
      expect(store().getTabByExampleId("2")?.id).toBe("E2");
      expect(store().getTabByRequestId(6)).toBeUndefined();
    });
  });
});

describe("reorderTabs", () => {
  it.each([
    ["A", "C", ["B", "C", "A", "D"]],
    ["D", "B", ["A", "D", "B", "C"]],
    ["A", "A", ["A", "B", "C", "D"]],
    ["A", "Z", ["A", "B", "C", "D"]],
  ])("moves %s onto %s", (dragged, target, expected) => {
    for (const n of ["A", "B", "C", "D"]) store().addTab(tab(n));
    store().reorderTabs(dragged, target);
    expect(ids()).toEqual(expected);
    expect(store().activeTabId).toBe("D");
  });
});

describe("small setters", () => {
  it("change only the named tab and ignore unknown ids", () => {
    store().addTab(tab("a"));
    store().addTab(tab("b"));
    const before = store().tabs;
    for (const op of [
      () => store().setTabTitle("z", "x"),
      () => store().updateTabRequest("z", { url: "x" }),
      () => store().setTabSaved("z", 1, "x"),
      () => store().hideTab("z"),
      () => store().reorderTabs("z", "a"),
    ]) {
      op();
    }
    expect(store().tabs).toBe(before);
    store().setTabEditorSubTab("a", "body");
    store().setTabTitle("a", "Renamed");
    store().setTabDirty("a", true);
    expect(store().tabs[0]).toMatchObject({ editorSubTab: "body", title: "Renamed", isDirty: true });
    expect(store().tabs[1]).toBe(before[1]);
  });

  it("hasVisibleDirtyTab ignores hidden dirty tabs", () => {
    const base: RequestTab = { id: "h", title: "h", isDirty: true, isHidden: true, sourceExamples: [] };
    expect(hasVisibleDirtyTab({ tabs: [base] })).toBe(false);
    expect(hasVisibleDirtyTab({ tabs: [{ ...base, isHidden: false }] })).toBe(true);
  });
});
