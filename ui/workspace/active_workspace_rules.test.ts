import { describe, expect, it } from "vitest";
import type { WorkspaceSummary } from "../service/records";
import { addressWriteFor, chooseActiveId, mergeWorkspaceLists, parseWorkspaceParam } from "./active_workspace_rules";

const ws = (id: number | string, name = `W${id}`) => ({ id, slug: `w${id}`, name, created_at: "" }) as WorkspaceSummary;

describe("mergeWorkspaceLists", () => {
  it("lists own workspaces, then invited ones that are not own", () => {
    const merged = mergeWorkspaceLists({ workspaces: [ws(3), ws(7)], invited_workspaces: [ws("7"), ws(9)] });
    expect(merged.map((w) => [w.id, w.isInvited])).toEqual([[3, false], [7, false], [9, true]]);
    expect(mergeWorkspaceLists(undefined)).toEqual([]);
  });
});

describe("parseWorkspaceParam", () => {
  it.each([
    [null, null],
    ["", null],
    ["abc", null],
    ["0", null],
    ["-4", null],
    ["Infinity", null],
    ["7", 7],
    ["7.5", 7.5],
  ])("%j -> %j", (text, value) => expect(parseWorkspaceParam(text)).toBe(value));
});

describe("chooseActiveId", () => {
  it.each([
    ["the address's id when listed", 7, false, [ws(3), ws(7)], 7],
    ["the first when the address names another's workspace", 9, false, [ws(3), ws(7)], 3],
    ["the first without an address", null, false, [ws(3)], 3],
    ["none without workspaces", 7, false, [], null],
    ["none while the list is loading, whatever the address says", 9, true, [], null],
  ])("%s", (_name, fromAddress, pending, list, expected) => {
    expect(chooseActiveId(fromAddress, pending, list)).toBe(expected);
  });
});

describe("addressWriteFor", () => {
  it.each([
    ["already written and shown", "7", 7, 7, { record: false, param: "keep" }],
    ["shown but not yet recorded", "7", 7, undefined, { record: true, param: "keep" }],
    ["both absent", null, null, undefined, { record: true, param: "keep" }],
    ["a foreign id is replaced", "9", 3, undefined, { record: true, param: "3" }],
    ["letters are replaced", "abc", 3, undefined, { record: true, param: "3" }],
    ["no workspace removes the parameter", "9", null, undefined, { record: true, param: "remove" }],
    ["a missing parameter is written", null, 3, 3, { record: true, param: "3" }],
  ])("%s", (_name, text, active, last, expected) => {
    expect(addressWriteFor(text, active, last)).toEqual(expected);
  });
});
