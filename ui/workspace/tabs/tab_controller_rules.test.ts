import { describe, expect, it } from "vitest";
import type { TreeSelection } from "../tree_helpers";
import { activeTabForProject, currentProjectFor, selectionExists, selectionOfTab } from "./tab_controller_rules";
import type { RequestTab } from "./tabs_store";
import { tabsTree } from "./tabs_fixture";

const tree = tabsTree();
const tab = (extra: Partial<RequestTab>): RequestTab => ({ id: "t", title: "t", isDirty: false, sourceExamples: [], ...extra });

describe("currentProjectFor", () => {
  it.each<[string, TreeSelection | null, Partial<RequestTab> | null, number | null]>([
    ["a selected project", { kind: "project", projectId: 2 }, null, 2],
    ["the project of a selected folder", { kind: "folder", folderId: 30 }, { folderId: 10 }, 2],
    ["the project of a selected example's folder", { kind: "example", exampleId: 900, requestId: 100, folderId: 10 }, null, 1],
    ["without a selection, the active tab's folder's project", null, { folderId: 30 }, 2],
    ["without a selection or a folder, none", null, { projectId: 2 }, null],
  ])("%s", (_name, selection, active, expected) => {
    expect(currentProjectFor(tree, selection, active ? tab(active) : null)).toBe(expected);
  });

  it("is none without a tree", () => {
    expect(currentProjectFor(null, { kind: "project", projectId: 1 }, null)).toBeNull();
  });
});

describe("activeTabForProject", () => {
  it.each<[string, boolean, number | null, Partial<RequestTab>, boolean]>([
    ["the active tab while no tree is loaded", false, 1, { projectId: 2 }, true],
    ["the active tab while no project is current", true, null, { projectId: 2 }, true],
    ["a tab of the current project, by its own id", true, 1, { projectId: "1" as unknown as number }, true],
    ["a tab of the current project, by its folder", true, 2, { folderId: 30 }, true],
    ["a tab without any project", true, 1, {}, true],
    ["none for a tab of another project", true, 1, { projectId: 2 }, false],
  ])("%s", (_name, withTree, project, active, shown) => {
    const t = tab(active);
    expect(activeTabForProject(withTree ? tree : null, project, t)).toBe(shown ? t : null);
  });
});

describe("selectionExists and selectionOfTab", () => {
  it.each<[TreeSelection, boolean]>([
    [{ kind: "project", projectId: 2 }, true],
    [{ kind: "project", projectId: 3 }, false],
    [{ kind: "folder", folderId: 30 }, true],
    [{ kind: "folder", folderId: 31 }, false],
    [{ kind: "request", requestId: 200, folderId: 20 }, true],
    [{ kind: "request", requestId: 201, folderId: 20 }, false],
    [{ kind: "example", exampleId: 901, requestId: 100, folderId: 10 }, true],
    [{ kind: "example", exampleId: 901, requestId: 200, folderId: 20 }, false],
  ])("%j exists: %s", (selection, exists) => {
    expect(selectionExists(tree, selection)).toBe(exists);
  });

  it.each<[Partial<RequestTab>, TreeSelection | null]>([
    [{ requestId: 100, folderId: 10, exampleId: 900 }, { kind: "example", exampleId: 900, requestId: 100, folderId: 10 }],
    [{ requestId: 100, folderId: 10 }, { kind: "request", requestId: 100, folderId: 10 }],
    [{ folderId: 10 }, null],
    [{ requestId: 100 }, null],
  ])("the selection of %j", (fields, expected) => {
    expect(selectionOfTab(tab(fields))).toEqual(expected);
  });
});
