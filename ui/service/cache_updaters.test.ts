import { QueryClient } from "@tanstack/react-query";
import { describe, expect, it } from "vitest";
import {
  applyFolderPlacement,
  moveCachedExample,
  moveCachedFolder,
  moveCachedRequest,
  removeCachedExample,
  removeCachedFolder,
  removeCachedRequest,
  reorderCachedRequests,
  setCachedWorkspaces,
  updateCachedEnvironments,
  updateCachedRequest,
  upsertCachedChildFolder,
  upsertCachedExample,
  upsertCachedRequest,
  upsertCachedTopFolder,
} from "./cache_updaters";
import { findFolder } from "../workspace/tree_helpers";
import { normaliseWorkspace } from "./normalisers";
import { workspaceQueryKey, workspacesQueryKey } from "./query_keys";
import type { Folder, Workspace } from "./records";
import { collectFolderPlacements, findFolderLocation, isNoAuthType, type FolderPlacement } from "./tree_edits";

// A compact tree description: folders with their request ids, children nested.
type Shape = { id: number; req?: number[]; kids?: Shape[] };
const folder = (s: Shape): object => ({
  id: s.id,
  name: `F${s.id}`,
  requests: (s.req ?? []).map((id, order) => ({ id, order, name: `R${id}` })),
  children: (s.kids ?? []).map(folder),
});
const tree = (projects: Record<number, Shape[]>, id = 5): object => ({
  id,
  projects: Object.entries(projects).map(([pid, folders]) => ({ id: Number(pid), name: `P${pid}`, folders: folders.map(folder) })),
});
const shapeOf = (f: Folder): Shape => {
  const s: Shape = { id: Number(f.id) };
  if (f.requests.length) s.req = f.requests.map((r) => Number(r.id));
  if (f.children.length) s.kids = f.children.map(shapeOf);
  return s;
};
const shapes = (w: Workspace | undefined | null) =>
  Object.fromEntries((w?.projects ?? []).map((p) => [Number(p.id), p.folders.map(shapeOf)]));

function cached(initial: object) {
  const client = new QueryClient();
  client.setQueryData(workspaceQueryKey(5), normaliseWorkspace(initial));
  return { client, read: () => client.getQueryData<Workspace>(workspaceQueryKey(5)) };
}

const base = tree({ 1: [{ id: 10, req: [100, 101], kids: [{ id: 11, kids: [{ id: 12, req: [120] }] }] }, { id: 20 }], 2: [{ id: 30, req: [300] }] });

describe("tree updaters", () => {
  it.each<[string, (c: QueryClient) => unknown, Record<number, Shape[]>]>([
    [
      "new top folder appended",
      (c) => upsertCachedTopFolder(c, 5, 2, { id: "31", name: "New" }),
      { 1: [{ id: 10, req: [100, 101], kids: [{ id: 11, kids: [{ id: 12, req: [120] }] }] }, { id: 20 }], 2: [{ id: 30, req: [300] }, { id: 31 }] },
    ],
    [
      "an existing top folder takes the record's children and requests, none when it has none",
      (c) => upsertCachedTopFolder(c, 5, "1", { id: "10", name: "Renamed", requests: [{ id: 105 }] }),
      { 1: [{ id: 10, req: [105] }, { id: 20 }], 2: [{ id: 30, req: [300] }] },
    ],
    [
      "an existing child folder is replaced in place",
      (c) => upsertCachedChildFolder(c, 5, 11, { id: 12 }),
      { 1: [{ id: 10, req: [100, 101], kids: [{ id: 11, kids: [{ id: 12 }] }] }, { id: 20 }], 2: [{ id: 30, req: [300] }] },
    ],
    [
      "child folder under a nested parent",
      (c) => upsertCachedChildFolder(c, 5, 12, { id: 13, requests: [{ id: 130 }] }),
      { 1: [{ id: 10, req: [100, 101], kids: [{ id: 11, kids: [{ id: 12, req: [120], kids: [{ id: 13, req: [130] }] }] }] }, { id: 20 }], 2: [{ id: 30, req: [300] }] },
    ],
    [
      "folder removed at depth",
      (c) => removeCachedFolder(c, 5, 11),
      { 1: [{ id: 10, req: [100, 101] }, { id: 20 }], 2: [{ id: 30, req: [300] }] },
    ],
    [
      "request removed",
      (c) => removeCachedRequest(c, 5, 10, "100"),
      { 1: [{ id: 10, req: [101], kids: [{ id: 11, kids: [{ id: 12, req: [120] }] }] }, { id: 20 }], 2: [{ id: 30, req: [300] }] },
    ],
    [
      "request moved into another project's folder",
      (c) => moveCachedRequest(c, 5, 120, 30),
      { 1: [{ id: 10, req: [100, 101], kids: [{ id: 11, kids: [{ id: 12 }] }] }, { id: 20 }], 2: [{ id: 30, req: [120, 300] }] },
    ],
    [
      "folder moved under a folder of another project",
      (c) => moveCachedFolder(c, 5, 11, { kind: "folder", parentFolderId: 30 }),
      { 1: [{ id: 10, req: [100, 101] }, { id: 20 }], 2: [{ id: 30, req: [300], kids: [{ id: 11, kids: [{ id: 12, req: [120] }] }] }] },
    ],
    [
      "folder moved to a project's top level",
      (c) => moveCachedFolder(c, 5, 12, { kind: "project", projectId: 2 }),
      { 1: [{ id: 10, req: [100, 101], kids: [{ id: 11 }] }, { id: 20 }], 2: [{ id: 30, req: [300] }, { id: 12, req: [120] }] },
    ],
    [
      "folder moved to a target not in the tree drops out until the next fetch",
      (c) => moveCachedFolder(c, 5, 20, { kind: "folder", parentFolderId: 999 }),
      { 1: [{ id: 10, req: [100, 101], kids: [{ id: 11, kids: [{ id: 12, req: [120] }] }] }], 2: [{ id: 30, req: [300] }] },
    ],
  ])("%s", (_name, change, after) => {
    const { client, read } = cached(base);
    change(client);
    expect(shapes(read())).toEqual(after);
  });

  it("leaves a tree cached for another workspace id alone", () => {
    const { client, read } = cached(tree({ 1: [{ id: 10 }] }, 6));
    const before = read();
    removeCachedFolder(client, 5, 10);
    expect(read()).toBe(before);
  });

  it("does nothing when no tree is cached", () => {
    const client = new QueryClient();
    upsertCachedRequest(client, 5, 10, { id: 1 });
    expect(client.getQueryData(workspaceQueryKey(5))).toBeUndefined();
  });

  it("re-normalises what it stores", () => {
    const { client, read } = cached(base);
    upsertCachedRequest(client, 5, 20, { id: "7", order: "3", folderId: "20" });
    expect(read()!.projects[0].folders[1].requests[0]).toMatchObject({ id: 7, order: 3, folder_id: 20, examples: [] });
  });
});

describe("requests in order", () => {
  const ordered = { id: 5, projects: [{ id: 1, folders: [{ id: 10, requests: [{ id: 1, order: 0 }, { id: 2, order: 2 }] }] }] };
  const ids = (w?: Workspace) => w!.projects[0].folders[0].requests.map((r) => [Number(r.id), r.order]);

  it("upserts a new request between its neighbours and an existing one merged and re-sorted", () => {
    const { client, read } = cached(ordered);
    upsertCachedRequest(client, 5, 10, { id: 3, order: 1 });
    expect(ids(read())).toEqual([[1, 0], [3, 1], [2, 2]]);
    upsertCachedRequest(client, 5, 10, { id: 1, order: 5, name: "Moved" });
    expect(ids(read())).toEqual([[3, 1], [2, 2], [1, 5]]);
  });

  it("reorders named ids first, then the rest in their previous order, and returns the old order", () => {
    const four = { id: 5, projects: [{ id: 1, folders: [{ id: 9, children: [{ id: 10, requests: [1, 2, 3, 4].map((id) => ({ id, order: id })) }] }] }] };
    const { client, read } = cached(four);
    expect(reorderCachedRequests(client, 5, 10, [4, 99, 2, 4])).toEqual([1, 2, 3, 4]);
    expect(read()!.projects[0].folders[0].children[0].requests.map((r) => [r.id, r.order])).toEqual([[4, 0], [2, 1], [1, 2], [3, 3]]);
    const before = read();
    expect(reorderCachedRequests(client, 5, 404, [1])).toBeNull();
    expect(read()).toEqual(before);
  });
});

describe("updateCachedRequest", () => {
  const withAuth = {
    id: 5,
    projects: [
      {
        id: 1,
        folders: [
          { id: 10, requests: [{ id: 1, name: "A", auth_type: "bearer", auth: '{"token":"t"}', auth_send: "header", body: '{\n  // note\n  "a": 1\n}', headers: "[1]" }] },
          { id: 20 },
        ],
      },
    ],
  };
  const request = (w?: Workspace, folderIndex = 0) => w!.projects[0].folders[folderIndex].requests[0];

  it.each<[string, Record<string, unknown>, object]>([
    ["None clears the three auth fields", { auth_type: "None", auth: '{"token":"t"}' }, { auth_type: null, auth: null, auth_send: null }],
    ["an update without auth keeps the token", { name: "B", auth_type: "bearer", auth: "{}" }, { name: "B", auth_type: "bearer", auth: '{"token":"t"}', auth_send: "header" }],
    ["a new token wins", { auth_type: "basic", auth: { username: "u" } }, { auth_type: "basic", auth: { username: "u" } }],
    ["commented body kept when equal", { body: { a: 1 } }, { body: '{\n  // note\n  "a": 1\n}' }],
    ["absent headers keep the old ones", { headers: undefined, params: "[]" }, { headers: "[1]", params: "[]" }],
  ])("%s", (_name, update, expected) => {
    const { client, read } = cached(withAuth);
    updateCachedRequest(client, 5, 1, update);
    expect(request(read())).toMatchObject(expected);
  });

  it("moves the request first when the update names another folder", () => {
    const { client, read } = cached(withAuth);
    updateCachedRequest(client, 5, 1, { folder_id: "20", name: "Moved" });
    expect(read()!.projects[0].folders[0].requests).toEqual([]);
    expect(request(read(), 1)).toMatchObject({ id: 1, name: "Moved", folder_id: 20, auth_type: "bearer" });
  });

  it.each<[unknown, boolean]>([
    [null, true],
    [" NoAuth ", true],
    ["null", true],
    ["", true],
    [undefined, false],
    ["bearer", false],
  ])("isNoAuthType(%j)", (value, expected) => {
    expect(isNoAuthType(value)).toBe(expected);
  });
});

describe("folder placements from live events", () => {
  it("lists placements parent first, taking ids from the record and then the meta", () => {
    const placements = collectFolderPlacements(
      { id: "4", parent_id: "null", name: "Top", children: [{ id: 5, parentId: 4 }, { name: "no id", children: [{ id: 9 }] }, "x"] },
      { project_id: 2 },
    );
    expect(placements).toEqual([
      { folderId: 4, parentId: null, projectId: 2, name: "Top" },
      { folderId: 5, parentId: 4, projectId: 2 },
    ]);
  });

  it.each<[string, FolderPlacement, boolean, Record<number, Shape[]>]>([
    ["no parent information", { folderId: 12, name: "X" }, false, shapes(base as Workspace)],
    [
      "top level of the project it is in already",
      { folderId: 10, parentId: null, name: "Renamed" },
      false,
      shapes(base as Workspace),
    ],
    ["already under that parent", { folderId: 12, parentId: 11, name: "Renamed" }, false, shapes(base as Workspace)],
    [
      "to the top level of another project",
      { folderId: 11, parentId: null, projectId: 2 },
      true,
      { 1: [{ id: 10, req: [100, 101] }, { id: 20 }], 2: [{ id: 30, req: [300] }, { id: 11, kids: [{ id: 12, req: [120] }] }] },
    ],
    [
      "under another folder",
      { folderId: 20, parentId: 12 },
      true,
      { 1: [{ id: 10, req: [100, 101], kids: [{ id: 11, kids: [{ id: 12, req: [120], kids: [{ id: 20 }] }] }] }], 2: [{ id: 30, req: [300] }] },
    ],
  ])("applyFolderPlacement: %s", (_name, placement, changed, after) => {
    const { client, read } = cached(base);
    expect(applyFolderPlacement(client, 5, placement)).toBe(changed);
    expect(shapes(read())).toEqual(shapes(tree(after) as Workspace));
    // A placement that moves nothing does not rename either.
    if (!changed) expect(findFolder(read(), placement.folderId)?.name).toBe(`F${placement.folderId}`);
  });

  it("with parent null and no project known anywhere changes nothing", () => {
    const { client, read } = cached(base);
    const before = read();
    expect(applyFolderPlacement(client, 5, { folderId: 404, parentId: null })).toBe(false);
    expect(read()).toEqual(before);
  });

  it("renames a moved folder", () => {
    const { client, read } = cached(base);
    expect(applyFolderPlacement(client, 5, { folderId: 12, parentId: 10, name: "Moved up" })).toBe(true);
    expect(findFolderLocation(read(), 12)).toEqual({ kind: "folder", parentFolderId: 10, projectId: 1 });
    expect(read()!.projects[0].folders[0].children.map((f) => f.name)).toEqual(["F11", "Moved up"]);
  });
});

describe("examples, variables and the workspace list", () => {
  const withExamples = {
    id: 5,
    projects: [
      {
        id: 1,
        environments: [{ id: 1, name: "a", value: "1" }],
        folders: [{ id: 10, requests: [{ id: 1, examples: [{ id: 7, name: "Ok", status: "200", body: "b" }] }, { id: 2 }] }],
      },
    ],
  };
  const examplesOf = (w: Workspace | undefined, index: number) =>
    w!.projects[0].folders[0].requests[index].examples.map((e) => [Number(e.id), e.name]);

  it("upserts, merges, moves and removes examples", () => {
    const { client, read } = cached(withExamples);
    upsertCachedExample(client, 5, 1, { id: "8", name: "New", url: "\\{\\{u\\}\\}" });
    expect(examplesOf(read(), 0)).toEqual([[7, "Ok"], [8, "New"]]);
    expect(read()!.projects[0].folders[0].requests[0].examples[1].url).toBe("{{u}}");
    upsertCachedExample(client, 5, 1, { id: 7, name: "Renamed" });
    expect(read()!.projects[0].folders[0].requests[0].examples[0]).toMatchObject({ name: "Renamed", body: "b", status: "200" });
    moveCachedExample(client, 5, 7, 1, 2);
    expect([examplesOf(read(), 0), examplesOf(read(), 1)]).toEqual([[[8, "New"]], [[7, "Renamed"]]]);
    removeCachedExample(client, 5, 2, 7);
    expect(examplesOf(read(), 1)).toEqual([]);
  });

  it("moving an example to a request not in the tree drops it from the old one only", () => {
    const { client, read } = cached(withExamples);
    moveCachedExample(client, 5, 7, 1, 404);
    expect(examplesOf(read(), 0)).toEqual([]);
    expect(examplesOf(read(), 1)).toEqual([]);
  });

  it("replaces a project's variables", () => {
    const { client, read } = cached(withExamples);
    updateCachedEnvironments(client, 5, 1, (list) => [...list, { id: "2", name: "b", value: "2" }]);
    expect(read()!.projects[0].environments).toEqual([
      { id: 1, name: "a", value: "1" },
      { id: 2, name: "b", value: "2" },
    ]);
  });

  it("applies a function to the cached workspace list", () => {
    const client = new QueryClient();
    setCachedWorkspaces(client, (current) => ({ workspaces: current?.workspaces ?? [], invited_workspaces: [] }));
    expect(client.getQueryData(workspacesQueryKey)).toEqual({ workspaces: [], invited_workspaces: [] });
  });
});
