import { describe, expect, it } from "vitest";
import type { Workspace } from "../../service/records";
import { autoRunChipLook } from "./AutoRunStatusChip";
import { pickProject } from "./useAutoRequestModal";

const tree = (...ids: number[]) => ({ projects: ids.map((id) => ({ id, name: `P${id}` })) }) as unknown as Workspace;

describe("pickProject", () => {
  it.each([
    ["keeps a pick that still exists", tree(1, 2), "2", "2"],
    ["keeps a pick whose id is given as another text of the same number", tree(1, 2), "02", "02"],
    ["falls back to the first project when the pick is gone", tree(1, 3), "2", "1"],
    ["picks the first project when none is picked", tree(4, 5), "", "4"],
    ["picks none without projects", tree(), "2", ""],
    ["picks none without a tree", null, "2", ""],
  ])("%s", (_name, workspace, picked, expected) => {
    expect(pickProject(workspace, picked)).toBe(expected);
  });
});

describe("autoRunChipLook", () => {
  it.each([
    ["running", null, { label: "running", color: "primary" }],
    ["success", 404, { label: "404", color: "success" }],
    ["success", null, { label: "OK", color: "success" }],
    ["error", null, { label: "failed", color: "danger" }],
    ["skipped", null, { label: "skipped", color: "default" }],
    ["idle", null, { label: "idle", color: "default" }],
    ["something else", 200, { label: "idle", color: "default" }],
  ])("%s with %s", (status, code, look) => {
    expect(autoRunChipLook(status, code)).toEqual(look);
  });
});
