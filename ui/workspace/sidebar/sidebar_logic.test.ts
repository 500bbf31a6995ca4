import { describe, expect, it } from "vitest";
import { filterTree, isBlankSearch, searchExpansion } from "./filter_tree";
import { parseTreeDropKey, treeDropKey } from "./tree_drop_key";
import { treeMenuItems, treeNodeActions } from "./tree_node_actions";
import { rowOffsets, sidebarRows, visibleRange, type SidebarRow } from "./sidebar_rows";
import { dropOutcome } from "./useTreePointerDrag";
import { sidebarFixture } from "./sidebar_fixture";
import type { TreeNodeRef } from "../tree_helpers";

const names = (rows: SidebarRow[]) =>
  rows.map((r) => {
    switch (r.kind) {
      case "project":
        return `P ${r.project.name}`;
      case "folder":
        return `${"  ".repeat(r.depth)}F ${r.folder.name}`;
      case "request":
        return `${"  ".repeat(r.depth)}R ${r.request.name}`;
      case "example":
        return `${"  ".repeat(r.depth)}E ${String(r.example.name)}`;
      default:
        return `${"  ".repeat(r.depth)}- ${r.text}`;
    }
  });

describe("filterTree", () => {
  const shown = (query: string) => {
    const filtered = filterTree(sidebarFixture(), query);
    return names(sidebarRows(filtered, searchExpansion(filtered, {})));
  };

  it.each([
    // A folder kept for its name alone shows empty; a project kept for its name stays.
    ["user", ["P User API", "  F Users", "    - empty folder", "P Billing", "  F Invoices", "    R Get invoice"]],
    ["DELETE", ["P User API", "  F Users", "    R Delete account"]],
    ["people", ["P User API", "  F Users", "    R List"]],
    ["nothing at all", []],
    ["empty", ["P User API", "  F Users", "    F Empty", "      - empty folder", "P Empty project", "  - no folders yet"]],
  ])("%j shows %j", (query, expected) => {
    expect(shown(query)).toEqual(expected);
  });

  it.each([
    ["", true],
    ["   ", true],
    [" a ", false],
  ])("isBlankSearch(%j) is %s", (text, blank) => {
    expect(isBlankSearch(text)).toBe(blank);
  });

  it("keeps the stored expansion untouched and request rows as they were", () => {
    const stored = { "req:1000": true as const };
    const filtered = filterTree(sidebarFixture(), "list");
    const merged = searchExpansion(filtered, stored);
    expect(stored).toEqual({ "req:1000": true });
    expect(merged).toMatchObject({ "project:10": true, "folder:100": true, "req:1000": true });
    expect(names(sidebarRows(filtered, merged))).toContain("      E ok");
  });
});

describe("sidebarRows", () => {
  it("sorts requests by order, places sub-folders first and examples under an open request", () => {
    const rows = sidebarRows(sidebarFixture(), { "project:10": true, "folder:100": true, "req:1000": true });
    expect(names(rows)).toEqual([
      "P User API",
      "  F Users",
      "    F Empty",
      "    R List",
      "      E ok",
      "    R Delete account",
      "P Billing",
      "P Empty project",
    ]);
    const project = rows[0];
    expect(project.kind === "project" && project.color).toBe("#123456");
    const billing = rows[6];
    expect(billing.kind === "project" && billing.color).toBe("var(--pm-orange)");
  });

  it("opens a request only when it has examples", () => {
    const rows = sidebarRows(sidebarFixture(), { "project:10": true, "folder:100": true, "req:1001": true });
    const del = rows.find((r) => r.kind === "request" && r.request.id === 1001);
    expect(del && del.kind === "request" && del.expanded).toBe(false);
  });

  it("finds the rows inside a viewport by their offsets", () => {
    const rows = sidebarRows(sidebarFixture(), { "project:10": true, "folder:100": true, "req:1000": true });
    const offsets = rowOffsets(rows);
    expect(offsets[0]).toBe(0);
    expect(offsets[1]).toBe(32);
    expect(offsets[rows.length]).toBe(32 * 3 + 28 * 5);
    expect(visibleRange(offsets, 0, 60, 0)).toEqual({ start: 0, end: 2 });
    expect(visibleRange(offsets, 61, 28, 0)).toEqual({ start: 2, end: 4 });
    expect(visibleRange(offsets, 61, 28, 8)).toEqual({ start: 0, end: rows.length });
    expect(visibleRange([0], 0, 100)).toEqual({ start: 0, end: 0 });
  });
});

describe("tree drop keys", () => {
  it.each([
    [{ kind: "project", projectId: 3 } as const, "project:3"],
    [{ kind: "folder", folderId: 4 } as const, "folder:4"],
    [{ kind: "request", requestId: 5, folderId: 6 } as const, "request:5:6"],
  ])("%j is written %s and read back", (target, key) => {
    expect(treeDropKey(target)).toBe(key);
    expect(parseTreeDropKey(key)).toEqual(
      Object.fromEntries(Object.entries(target).map(([k, v]) => [k, typeof v === "number" ? String(v) : v])),
    );
  });

  it.each([null, "", "project", "project:", "folder:1:2", "request:1", "request:1:", "example:1", "x:1"])(
    "%j is no drop key",
    (key) => {
      expect(parseTreeDropKey(key)).toBeNull();
    },
  );
});

describe("tree node actions", () => {
  it.each<[TreeNodeRef, boolean, string[]]>([
    [{ type: "workspace" }, false, ["new-project", "import-collection", "new-folder", "new-request"]],
    [{ type: "workspace" }, true, ["new-project", "import-collection", "new-folder", "new-request", "paste"]],
    [{ type: "project", projectId: 1 }, true, ["new-folder", "new-request", "paste", "export-project", "rename", "delete"]],
    [{ type: "folder", folderId: 1 }, false, ["new-folder", "new-request", "new-example", "copy", "rename", "delete"]],
    [{ type: "request", requestId: 1, folderId: 2 }, true, ["new-example", "copy", "rename", "duplicate", "delete"]],
    [{ type: "example", exampleId: 1, requestId: 1, folderId: 2 }, true, ["rename", "duplicate", "delete"]],
  ])("%j with paste %s offers %j", (node, canPaste, expected) => {
    expect(treeNodeActions(node, canPaste)).toEqual(expected);
  });

  it("labels the menu, marks delete as dangerous and shows the shortcuts", () => {
    const items = treeMenuItems({ type: "folder", folderId: 1 }, true);
    expect(items.map((i) => i.label)).toEqual(["New Folder", "New Request", "New Example", "Copy", "Paste", "Rename", "Delete"]);
    expect(items.find((i) => i.key === "delete")).toMatchObject({ danger: true, shortcut: "Del" });
    expect(items.find((i) => i.key === "new-folder")?.shortcut).toBe("Ctrl+Shift+F");
    expect(items.find((i) => i.key === "rename")?.shortcut).toBe("F2");
    expect(items.find((i) => i.key === "copy")?.shortcut).toBeUndefined();
  });
});

describe("dropOutcome", () => {
  const tree = sidebarFixture();
  it("reorders within a folder only while reordering is on", () => {
    const payload = { kind: "request", requestId: 1000, folderId: 100 } as const;
    const target = { kind: "request", requestId: "1001", folderId: "100" } as const;
    expect(dropOutcome(tree, payload, target, true)).toEqual({ kind: "reorder", folderId: 100, order: [1001, 1000] });
    expect(dropOutcome(tree, payload, target, false)).toBeNull();
  });

  it("moves onto another folder and does nothing on a request of another folder", () => {
    const payload = { kind: "request", requestId: 1000, folderId: 100 } as const;
    expect(dropOutcome(tree, payload, { kind: "folder", folderId: "200" }, true)).toEqual({ kind: "move" });
    expect(dropOutcome(tree, payload, { kind: "request", requestId: "2000", folderId: "200" }, true)).toBeNull();
  });
});
