import { describe, expect, it } from "vitest";
import { normaliseWorkspace } from "../service/normalisers";
import { canDropOn, isSameFolderReorder, type TreeDragPayload, type TreeDropTarget } from "./drop_rules";
import {
  collectFolderContents,
  collectProjectContents,
  deleteDialogMessage,
  deleteDialogTitle,
  deleteTargetOfNode,
  deleteTargetOfSelection,
  expandedKeysFor,
  findFolder,
  findRequest,
  folderParent,
  hasAuth,
  isFolderWithin,
  positiveId,
  projectIdOfFolder,
  treeSelectionKey,
} from "./tree_helpers";

// Project 1: folder 10 { request 100, child 11 { child 12 { request 120 (example 900) } } }, folder 20
// Project 2: folder 30 { request 300 }
const tree = normaliseWorkspace({
  id: 1,
  projects: [
    {
      id: 1,
      name: "Shop",
      folders: [
        {
          id: 10,
          name: "Orders",
          requests: [{ id: 100, name: "List" }],
          children: [
            { id: "11", name: "Nested", children: [{ id: 12, name: "Deep", requests: [{ id: 120, name: "Get", examples: [{ id: 900, name: "Ok" }] }] }] },
          ],
        },
        { id: 20, name: "Empty" },
      ],
    },
    { id: "2", name: "Admin", folders: [{ id: 30, name: "Users", requests: [{ id: 300, name: "Me" }] }] },
  ],
});

describe("tree lookups", () => {
  it("finds a request in a nested folder and reports that folder", () => {
    expect(findRequest(tree, "120")).toMatchObject({ folderId: 12, request: { name: "Get" } });
    expect(findRequest(tree, 999)).toBeNull();
  });

  it("finds folders at any depth with ids compared as numbers", () => {
    expect(findFolder(tree, 11)?.name).toBe("Nested");
    expect(findFolder(tree, "12")?.name).toBe("Deep");
    expect(findFolder(tree, 404)).toBeNull();
    expect(findFolder(null, 10)).toBeNull();
  });

  it.each([
    [10, { kind: "project", projectId: 1 }],
    [30, { kind: "project", projectId: 2 }],
    [11, { kind: "folder", folderId: 10 }],
    [12, { kind: "folder", folderId: 11 }],
    [404, null],
  ])("folderParent of %s", (folderId, parent) => {
    expect(folderParent(tree, folderId)).toEqual(parent);
  });

  it("names the project of a folder at any depth", () => {
    expect(projectIdOfFolder(tree, 12)).toBe(1);
    expect(projectIdOfFolder(tree, 30)).toBe(2);
    expect(projectIdOfFolder(tree, 404)).toBeNull();
  });

  it("expands the project and every folder down to a deep folder", () => {
    expect(expandedKeysFor(tree, 12)).toEqual({ "project:1": true, "folder:10": true, "folder:11": true, "folder:12": true });
    expect(expandedKeysFor(tree, 12, 120)).toEqual({
      "project:1": true,
      "folder:10": true,
      "folder:11": true,
      "folder:12": true,
      "req:120": true,
    });
    expect(expandedKeysFor(tree, 404, 7)).toEqual({ "req:7": true });
  });

  it("collects the contents of a folder and of a project", () => {
    const folder = collectFolderContents(findFolder(tree, 10)!);
    expect([...folder.folderIds].sort()).toEqual([10, 11, 12]);
    expect([...folder.requestIds].sort()).toEqual([100, 120]);
    const project = collectProjectContents(tree, 1);
    expect([...project.folderIds].sort()).toEqual([10, 11, 12, 20]);
    const missing = collectProjectContents(tree, 404);
    expect([missing.folderIds.size, missing.requestIds.size]).toEqual([0, 0]);
  });

  it.each([
    [10, 10, true],
    [10, 12, true],
    [11, 10, false],
    [20, 12, false],
    [404, 404, false],
  ])("isFolderWithin(%s, %s)", (outer, inner, expected) => {
    expect(isFolderWithin(tree, outer, inner)).toBe(expected);
  });
});

describe("ids and keys", () => {
  it.each<[unknown, number | null]>([
    [5, 5],
    [5.9, 5],
    [0.5, null],
    [0, null],
    [-3, null],
    [Infinity, null],
    [" 42 ", 42],
    ["007", 7],
    ["4.2", null],
    ["1e3", null],
    ["", null],
    ["0", null],
    [true, null],
    [null, null],
  ])("positiveId(%j)", (value, expected) => {
    expect(positiveId(value)).toBe(expected);
  });

  it("keys a selection by its kind", () => {
    expect(treeSelectionKey({ kind: "example", exampleId: 9, requestId: 1, folderId: 2 })).toBe("example:9");
    expect(treeSelectionKey({ kind: "folder", folderId: 3 })).toBe("folder:3");
    expect(treeSelectionKey(null)).toBeNull();
  });
});

describe("delete targets", () => {
  it("takes the request's folder from the tree, not from the selection", () => {
    const target = deleteTargetOfSelection(tree, { kind: "request", requestId: 120, folderId: 10 });
    expect(target).toEqual({ kind: "request", folderId: 12, requestId: 120, name: "Get" });
    expect(deleteDialogTitle(target)).toBe("Delete request");
    expect(deleteDialogMessage(target)).toBe('Delete request "Get"?');
  });

  it.each([
    [{ type: "project", projectId: "2" }, "Delete project", 'Delete project "Admin" and its contents?'],
    [{ type: "folder", folderId: 12 }, "Delete folder", 'Delete folder "Deep"?'],
    [{ type: "example", exampleId: 900, requestId: 120, folderId: 1 }, "Delete example", 'Delete example "Ok"?'],
  ] as const)("node %j", (node, title, message) => {
    const target = deleteTargetOfNode(tree, node);
    expect([deleteDialogTitle(target), deleteDialogMessage(target)]).toEqual([title, message]);
  });

  it("gives a folder target its parent and an example target the request's folder", () => {
    expect(deleteTargetOfNode(tree, { type: "folder", folderId: 12 })).toEqual({
      kind: "folder",
      folderId: 12,
      parent: { kind: "folder", folderId: 11 },
      name: "Deep",
    });
    expect(deleteTargetOfNode(tree, { type: "example", exampleId: 900, requestId: 120, folderId: 1 })).toMatchObject({
      folderId: 12,
    });
  });

  it.each([
    { type: "workspace" },
    { type: "project", projectId: 404 },
    { type: "folder", folderId: 404 },
    { type: "request", requestId: 404, folderId: 10 },
    { type: "example", exampleId: 404, requestId: 120, folderId: 12 },
  ] as const)("gives null for an item that is gone: %j", (node) => {
    expect(deleteTargetOfNode(tree, node)).toBeNull();
  });

  it("falls back for no target", () => {
    expect(deleteDialogTitle(null)).toBe("Delete");
    expect(deleteDialogMessage(null)).toBeUndefined();
  });
});

describe("hasAuth", () => {
  it.each<[string, unknown, unknown, boolean]>([
    ["NoAuth in any case whatever auth holds", "NoAuth", { token: "abc" }, false],
    ["no_auth", "NO_AUTH", "x", false],
    ["absent type counts as none", undefined, { token: "abc" }, false],
    ["bearer with no auth", "bearer", null, false],
    ["bearer with blank text", "bearer", "   ", false],
    ["bearer with JSON of an empty object", "bearer", "{}", false],
    ["bearer with text that is not JSON", "bearer", "raw-token", true],
    ["bearer with JSON of a token", "bearer", '{"token":"t"}', true],
    ["object whose only value is false", "apikey", { enabled: false }, true],
    ["object of blank texts", "basic", { username: " ", password: "" }, false],
    ["object with a null value only", "basic", { username: null }, false],
    ["object with a non-empty list", "basic", { list: [1] }, true],
    ["empty list", "bearer", [], false],
    ["non-empty list", "bearer", [{ key: "token" }], true],
    ["a number", "bearer", 7, true],
  ])("%s", (_name, auth_type, auth, expected) => {
    expect(hasAuth({ auth_type, auth })).toBe(expected);
  });
});

describe("drop rules", () => {
  const folder = (folderId: number): TreeDragPayload => ({ kind: "folder", folderId });
  const request = (requestId: number, folderId: number): TreeDragPayload => ({ kind: "request", requestId, folderId });
  const example = (exampleId: number, requestId: number, folderId: number): TreeDragPayload => ({
    kind: "example",
    exampleId,
    requestId,
    folderId,
  });
  const onProject = (projectId: number): TreeDropTarget => ({ kind: "project", projectId });
  const onFolder = (folderId: number): TreeDropTarget => ({ kind: "folder", folderId });
  const onRequest = (requestId: number, folderId: number): TreeDropTarget => ({ kind: "request", requestId, folderId });

  it.each<[string, TreeDragPayload, TreeDropTarget, boolean]>([
    ["folder onto its own project", folder(10), onProject(1), true],
    ["folder onto another project", folder(10), onProject(2), true],
    ["folder onto another folder", folder(20), onFolder(12), true],
    ["folder onto its own row", folder(10), onFolder(10), false],
    ["folder onto a descendant folder", folder(10), onFolder(12), false],
    ["folder onto a request inside itself", folder(10), onRequest(100, 10), false],
    ["folder onto a request in a sub-folder", folder(10), onRequest(120, 12), false],
    ["folder onto a request elsewhere", folder(11), onRequest(300, 30), true],
    ["request onto another folder", request(100, 10), onFolder(30), true],
    ["request onto its own folder", request(100, 10), onFolder(10), false],
    ["request onto a request of another folder", request(100, 10), onRequest(300, 30), false],
    ["request onto its own row", request(100, 10), onRequest(100, 10), false],
    ["request onto a project", request(100, 10), onProject(1), false],
    ["example onto another request", example(900, 120, 12), onRequest(300, 30), true],
    ["example onto its own request", example(900, 120, 12), onRequest(120, 12), false],
    ["example onto a folder", example(900, 120, 12), onFolder(30), false],
    ["example onto a project", example(900, 120, 12), onProject(1), false],
  ])("%s", (_name, payload, target, expected) => {
    expect(canDropOn(tree, payload, target)).toBe(expected);
  });

  it.each<[TreeDragPayload, TreeDropTarget, boolean]>([
    [request(100, 10), onRequest(101, 10), true],
    [request(100, 10), onRequest(100, 10), false],
    [request(100, 10), onRequest(300, 30), false],
    [request(100, 10), onFolder(10), false],
    [folder(10), onRequest(100, 10), false],
  ])("isSameFolderReorder %j -> %j", (payload, target, expected) => {
    expect(isSameFolderReorder(payload, target)).toBe(expected);
  });
});
