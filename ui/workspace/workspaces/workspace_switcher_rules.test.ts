import { describe, expect, it } from "vitest";
import type { ListedWorkspace } from "../active_workspace_rules";
import { avatarTone, choiceFor, successorAfterDelete, switcherList, workspaceInitials } from "./workspace_switcher_rules";

const ws = (id: number, isInvited = false): ListedWorkspace => ({ id, slug: `w${id}`, name: `W${id}`, created_at: "", isInvited });

describe("workspaceInitials", () => {
  it.each([
    ["Team Alpha", "TA"],
    ["  my   big  team ", "MB"],
    ["solo", "S"],
    ["été dur", "ÉD"],
    ["", ""],
  ])("%j gives %j", (name, initials) => expect(workspaceInitials(name)).toBe(initials));
});

describe("switcherList", () => {
  it("captions own and invited workspaces only when both are there", () => {
    expect(switcherList([])).toEqual({ kind: "empty" });
    expect(switcherList([ws(1), ws(2)])).toEqual({ kind: "plain", items: [ws(1), ws(2)] });
    expect(switcherList([ws(5, true)])).toEqual({ kind: "plain", items: [ws(5, true)] });
    expect(switcherList([ws(1), ws(5, true), ws(2)])).toEqual({ kind: "sections", own: [ws(1), ws(2)], invited: [ws(5, true)] });
  });
});

describe("avatarTone", () => {
  it.each([
    [ws(1), 1, "active"],
    [ws(5, true), "5", "active"],
    [ws(5, true), 1, "invited"],
    [ws(2), 1, "neutral"],
    [ws(2), null, "neutral"],
  ] as const)("%j with active %j is %s", (w, activeId, tone) => expect(avatarTone(w, activeId)).toBe(tone));
});

describe("successorAfterDelete", () => {
  it.each([
    ["the first other own workspace", [ws(1), ws(2), ws(3)], 1, 2],
    ["an own one even when listed after the deleted", [ws(1), ws(2)], 2, 1],
    ["never an invited workspace", [ws(1), ws(7, true)], 1, null],
    ["none in an empty list", [], 1, null],
  ])("%s", (_, list, deleted, successor) => expect(successorAfterDelete(list, deleted)).toBe(successor));
});

describe("choiceFor", () => {
  it("only closes for the active workspace, compared as numbers", () => {
    expect(choiceFor("3", 3)).toBe("close");
    expect(choiceFor(4, 3)).toBe("switch");
    expect(choiceFor(4, null)).toBe("switch");
  });
});
