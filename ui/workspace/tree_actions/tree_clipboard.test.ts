import { describe, expect, it } from "vitest";
import { normaliseWorkspace } from "../../service/normalisers";
import {
  type ClipboardEntry,
  folderClipboardEntry,
  type PasteOperations,
  pasteClipboard,
  type PasteTarget,
  pasteTargetOf,
  requestClipboardEntry,
} from "./tree_clipboard";

// Project 1: folder 10 "Orders" { request 100, child 11 "Nested" { request 110 } }
// Project 2: folder 20 "Users"
const tree = normaliseWorkspace({
  id: 1,
  projects: [
    { id: 1, name: "Shop", folders: [{ id: 10, name: "Orders", requests: [{ id: 100 }], children: [{ id: 11, name: "Nested", requests: [{ id: 110 }] }] }] },
    { id: 2, name: "Admin", folders: [{ id: 20, name: "Users" }] },
  ],
});

function recorder(failAt?: string) {
  const steps: string[] = [];
  const step = (name: string, result: number) => async (...args: unknown[]) => {
    steps.push(`${name} ${JSON.stringify(args)}`);
    if (name === failAt) throw new Error(`${name} refused`);
    return result;
  };
  const ops: PasteOperations = {
    createProject: step("createProject", 7),
    duplicateRootFolder: step("duplicateRootFolder", 50),
    duplicateChildFolder: step("duplicateChildFolder", 51),
    duplicateRequest: step("duplicateRequest", 60),
    moveRootFolder: step("moveRootFolder", 0),
    moveChildFolder: step("moveChildFolder", 0),
  };
  return { steps, ops };
}

const nested = folderClipboardEntry(tree, 11)!;
const top = folderClipboardEntry(tree, 10)!;

describe("pasteClipboard", () => {
  it.each<[string, ClipboardEntry, PasteTarget, string[]]>([
    ["a request into a folder", requestClipboardEntry(tree, 110)!, { kind: "folder", folderId: 20 }, ['duplicateRequest [11,110,{"folder_id":20}]']],
    ["a folder into a folder of its project", top, { kind: "folder", folderId: 11 }, ['duplicateRootFolder [1,10,{"parent_id":11}]']],
    ["a folder onto its own project", nested, { kind: "project", projectId: 1 }, ['duplicateChildFolder [10,11,{"parent_id":null}]']],
    [
      "a nested folder onto another project",
      nested,
      { kind: "project", projectId: 2 },
      ['duplicateChildFolder [10,11,{"parent_id":null}]', 'moveRootFolder [1,51,{"parent_id":null,"project_id":2}]'],
    ],
    [
      "a folder into a folder of another project, ending inside it",
      top,
      { kind: "folder", folderId: 20 },
      ['duplicateRootFolder [1,10,{"parent_id":20}]', 'moveChildFolder [20,50,{"parent_id":20,"project_id":2}]'],
    ],
    [
      "a folder onto the workspace, into a new project named after it",
      nested,
      { kind: "workspace" },
      ['createProject ["Nested"]', 'duplicateChildFolder [10,11,{"parent_id":null}]', 'moveRootFolder [1,51,{"parent_id":null,"project_id":7}]'],
    ],
  ])("%s", async (_name, entry, target, expected) => {
    const { steps, ops } = recorder();
    await pasteClipboard(entry, target, tree, ops);
    expect(steps).toEqual(expected);
  });

  it("refuses a request anywhere but a folder", async () => {
    const { steps, ops } = recorder();
    await expect(pasteClipboard(requestClipboardEntry(tree, 100)!, { kind: "project", projectId: 1 }, tree, ops)).rejects.toThrow(
      "Select a folder to paste a request.",
    );
    expect(steps).toEqual([]);
  });

  it("stops at the first failing step", async () => {
    const { steps, ops } = recorder("duplicateChildFolder");
    await expect(pasteClipboard(nested, { kind: "workspace" }, tree, ops)).rejects.toThrow("duplicateChildFolder refused");
    expect(steps).toHaveLength(2);
  });

  it("names a gone folder's project 'Pasted folder'", async () => {
    const { steps, ops } = recorder();
    await pasteClipboard({ kind: "folder", folderId: 99, parent: { kind: "project", projectId: 1 } }, { kind: "workspace" }, tree, ops);
    expect(steps[0]).toBe('createProject ["Pasted folder"]');
  });
});

describe("clipboard entries and paste targets", () => {
  it("names the folder that really holds a copied request; a gone item gives nothing", () => {
    expect(requestClipboardEntry(tree, "110")).toEqual({ kind: "request", sourceFolderId: 11, requestId: 110 });
    expect(requestClipboardEntry(tree, 999)).toBeNull();
    expect(nested).toEqual({ kind: "folder", folderId: 11, parent: { kind: "folder", folderId: 10 } });
    expect(folderClipboardEntry(tree, 999)).toBeNull();
  });

  it.each([
    ["a request node: its folder", { type: "request", requestId: 100, folderId: 10 }, null, null, { kind: "folder", folderId: 10 }],
    ["an example node: nothing", { type: "example", exampleId: 1, requestId: 100, folderId: 10 }, null, null, null],
    ["the header: the selected project", { type: "workspace" }, { kind: "project", projectId: 2 }, 10, { kind: "project", projectId: 2 }],
    ["the header: the selected request's folder", { type: "workspace" }, { kind: "request", requestId: 110, folderId: 11 }, null, { kind: "folder", folderId: 11 }],
    ["the header: the active tab's folder", { type: "workspace" }, null, 20, { kind: "folder", folderId: 20 }],
    ["the header: the workspace", { type: "workspace" }, null, undefined, { kind: "workspace" }],
  ] as const)("%s", (_name, node, selection, tabFolder, expected) => {
    expect(pasteTargetOf(tree, node, selection, tabFolder)).toEqual(expected);
  });
});
