import { QueryClient } from "@tanstack/react-query";
import { beforeEach, describe, expect, it } from "vitest";
import { freshHistory, saveInputHistory, storedHistoryKeys } from "../../request/editor/input_history";
import { rememberFilePath } from "../../request/multipart_files";
import { toEditorRequest } from "../../request/stored_request";
import { normaliseWorkspace } from "../../service/normalisers";
import { exampleQueryKey } from "../../service/query_keys";
import { findRequest } from "../tree_helpers";
import { examplesChanged, reconcileExampleTabs, reconcileTabs } from "./tab_reconciliation";
import { type RequestTab, TabsStore } from "./tabs_store";
import { rawTabsTree, tabsTree } from "./tabs_fixture";

type Raw = ReturnType<typeof rawTabsTree>;
const changed = (edit: (raw: Raw) => void) => {
  const raw = rawTabsTree();
  edit(raw);
  return normaliseWorkspace(raw);
};
const list = (raw: Raw) => raw.projects[0].folders[0].requests[0];

const store = () => TabsStore.getState();
const tabOf = (id: string) => store().tabs.find((t) => t.id === id);
let client: QueryClient;
let cleared: string[];
const deps = { clearInputHistory: (prefix: string) => cleared.push(prefix) };

function openRequestTab(id: string, requestId: number, extra: Partial<RequestTab> = {}) {
  const found = findRequest(tabsTree(), requestId)!;
  store().addTab({ id, title: String(found.request.name), request: toEditorRequest(found.request), requestId, folderId: found.folderId, projectId: 1, sourceExamples: found.request.examples, ...extra });
}
function openExampleTab(id: string, exampleId: number) {
  const found = findRequest(tabsTree(), 100)!;
  const example = found.request.examples.find((e) => Number(e.id) === exampleId)!;
  store().addTab({ id, title: String(example.name), request: { ...toEditorRequest(found.request), name: String(example.name) }, requestId: 100, exampleId, folderId: 10, projectId: 1, sourceExamples: found.request.examples });
}

beforeEach(() => {
  store().reset();
  client = new QueryClient();
  cleared = [];
});

describe("reconcileTabs against a changed tree", () => {
  it("gives a clean tab the service's copy, a new revision and, when live, empty input histories", () => {
    openRequestTab("a", 100);
    reconcileTabs(changed((r) => (list(r).url = "http://127.0.0.1/orders?page=2")), { fromSocket: true }, client, deps);
    const tab = tabOf("a")!;
    expect(tab.request!.url).toBe("http://127.0.0.1/orders?page=2");
    expect(tab.request!.params.map((p) => [p.key, p.value])).toEqual([["page", "2"]]);
    expect(tab.baselineRequest).toEqual(tab.request);
    expect(tab).toMatchObject({ isDirty: false, requestRevision: 1 });
    expect(cleared).toEqual(["tab:a:"]);
  });

  it("keeps input histories when the change is not live, and does nothing for an equal copy", () => {
    openRequestTab("a", 100);
    const before = store().tabs;
    reconcileTabs(tabsTree(), null, client, deps);
    expect(store().tabs).toBe(before);
    reconcileTabs(changed((r) => (list(r).method = "PUT")), null, client, deps);
    expect(tabOf("a")!.request!.method).toBe("PUT");
    expect(cleared).toEqual([]);
  });

  it("never overwrites a dirty tab, while its title and examples follow the tree", () => {
    openRequestTab("a", 100);
    store().updateTabRequest("a", { url: "http://mine" });
    reconcileTabs(
      changed((r) => {
        list(r).name = "Listed";
        list(r).url = "http://theirs";
        list(r).examples!.push({ id: 902, name: "New", status: 201, response: "" });
      }),
      { fromSocket: true },
      client,
      deps,
    );
    const tab = tabOf("a")!;
    expect(tab.request!.url).toBe("http://mine");
    expect(tab).toMatchObject({ isDirty: true, title: "Listed" });
    expect(tab.requestRevision).toBeUndefined();
    expect(tab.sourceExamples.map((e) => Number(e.id))).toEqual([900, 901, 902]);
    expect(cleared).toEqual([]);
  });

  it("follows a request moved to another folder", () => {
    openRequestTab("c", 200);
    reconcileTabs(
      changed((r) => {
        const moved = r.projects[0].folders[1].requests.pop()!;
        r.projects[0].folders[0].requests.push(moved);
      }),
      null,
      client,
    );
    expect(tabOf("c")!.folderId).toBe(10);
  });

  it("closes a deleted request's clean tab and turns its dirty tab into a draft", () => {
    openRequestTab("clean", 200);
    openRequestTab("dirty", 100);
    store().updateTabRequest("dirty", { body: "kept" });
    reconcileTabs(changed((r) => (r.projects[0].folders = [])), null, client, deps);
    expect(store().tabs.map((t) => t.id)).toEqual(["dirty"]);
    expect(tabOf("dirty")).toMatchObject({ requestId: undefined, exampleId: undefined, folderId: undefined, baselineRequest: undefined, isDirty: true, title: "List", projectId: 1 });
    expect(tabOf("dirty")!.request!.body).toBe("kept");
  });

  it("hides a deleted request's tab behind its open example tab and removes both together", () => {
    openRequestTab("r", 100);
    openExampleTab("e", 900);
    reconcileTabs(changed((r) => (r.projects[0].folders[0].requests = [])), null, client);
    expect(store().tabs).toEqual([]);
  });

  it("closes an example tab whose example the request no longer lists", () => {
    openExampleTab("e", 900);
    reconcileTabs(changed((r) => (list(r).examples = [list(r).examples![1]])), null, client);
    expect(store().tabs).toEqual([]);
  });

  it("leaves a tab of a project the tree does not hold; a tree without projects closes or drafts all", () => {
    openRequestTab("far", 100, { projectId: 77 });
    reconcileTabs(changed((r) => (r.projects[0].folders = [])), null, client);
    expect(tabOf("far")).toBeDefined();
    openRequestTab("near", 100);
    store().updateTabRequest("near", { body: "x" });
    reconcileTabs(normaliseWorkspace({ id: 1, projects: [] }), null, client);
    expect(store().tabs.map((t) => [t.id, t.requestId])).toEqual([["near", undefined]]);
  });

  it("keeps a chosen file path when the tab takes the service's copy", () => {
    const withFile = (r: Raw, field: string) => {
      list(r).body_type = "multipart";
      list(r).body = JSON.stringify([{ key: field, value: "", type: "file", enabled: true }]);
    };
    const tree = changed((r) => withFile(r, "upload"));
    const found = findRequest(tree, 100)!;
    const request = toEditorRequest(found.request);
    request.bodyFields[0].filePath = "/home/u/a.png";
    store().addTab({ id: "a", title: "List", request, requestId: 100, folderId: 10, projectId: 1, sourceExamples: found.request.examples });
    rememberFilePath(100, { key: "avatar" }, "/home/u/b.png");
    reconcileTabs(
      changed((r) => {
        withFile(r, "upload");
        list(r).body = JSON.stringify([
          { key: "upload", value: "", type: "file", enabled: true },
          { key: "avatar", value: "", type: "file", enabled: true },
        ]);
      }),
      null,
      client,
    );
    expect(tabOf("a")!.request!.bodyFields.map((f) => [f.key, f.filePath, f.value])).toEqual([
      ["upload", "/home/u/a.png", "a.png"],
      ["avatar", "/home/u/b.png", "b.png"],
    ]);
  });
});

describe("example tabs", () => {
  it("titles an example without a name by its id", () => {
    openExampleTab("e", 901);
    reconcileTabs(tabsTree(), null, client);
    expect(tabOf("e")!.title).toBe("Example 901");
  });

  it("merges a cached detail and, when asked, takes the stored response as the baseline", () => {
    openExampleTab("e", 900);
    client.setQueryData(exampleQueryKey(100, 900), { id: 900, name: "Ok", body: '{"a":1}', body_type: "json", status: 200, response: '{"ok":true}' });
    reconcileExampleTabs(tabsTree(), 100, 900, { fromSocket: true, updateResponseBaseline: true }, client, deps);
    const tab = tabOf("e")!;
    expect(tab.request).toMatchObject({ body: '{"a":1}', bodyType: "json", method: "GET", url: "http://127.0.0.1/orders" });
    expect(JSON.parse(tab.baselineExampleResponse!)).toMatchObject({ response: expect.anything() });
    expect(cleared).toEqual(["tab:e:"]);
  });

  it("with an example filter skips request tabs", () => {
    openRequestTab("r", 100);
    const before = tabOf("r");
    reconcileExampleTabs(changed((r) => (list(r).url = "http://other")), 100, 900, { fromSocket: true }, client);
    expect(tabOf("r")).toBe(before);
  });
});

describe("examplesChanged", () => {
  const ex = (id: number, extra = {}) => ({ id, name: "n", url: "", ...extra });
  it.each([
    [undefined, [], false],
    [undefined, [ex(1)], true],
    [[ex(1)], [ex(1)], false],
    [[ex(1)], [ex("1" as unknown as number)], false],
    [[ex(1)], [ex(2)], true],
    [[ex(1)], [ex(1, { status: 404 })], true],
    [[ex(1)], [ex(1, { response: "{}" })], true],
    [[ex(1)], [ex(1, { headers: "ignored" })], false],
  ])("%j -> %j is %s", (before, after, expected) => {
    expect(examplesChanged(before, after)).toBe(expected);
  });
});


describe("the editor's input histories", () => {
  it("are cleared for a tab whose request a live change replaced", () => {
    saveInputHistory("tab:a:url", freshHistory("old"));
    saveInputHistory("tab:ab:url", freshHistory("other tab"));
    openRequestTab("a", 100);
    reconcileTabs(changed((r) => (list(r).url = "http://new")), { fromSocket: true }, client);
    expect(storedHistoryKeys()).toEqual(["tab:ab:url"]);
  });
});
