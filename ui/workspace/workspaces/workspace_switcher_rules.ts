// What the workspace switcher lists and decides, apart from React.
import type { ListedWorkspace } from "../active_workspace_rules";
import { sameId } from "../tree_helpers";

type Id = number | string;

/** The first characters of the first two words, upper-cased. */
export function workspaceInitials(name: string | null | undefined): string {
  const words = String(name ?? "").trim().split(/\s+/).filter(Boolean);
  return words
    .slice(0, 2)
    .map((word) => Array.from(word)[0]!.toUpperCase())
    .join("");
}

export type SwitcherList =
  | { kind: "empty" }
  | { kind: "plain"; items: ListedWorkspace[] }
  | { kind: "sections"; own: ListedWorkspace[]; invited: ListedWorkspace[] };

/** Captions appear only when both own and invited workspaces are there. */
export function switcherList(workspaces: readonly ListedWorkspace[]): SwitcherList {
  if (workspaces.length === 0) return { kind: "empty" };
  const own = workspaces.filter((w) => !w.isInvited);
  const invited = workspaces.filter((w) => w.isInvited);
  if (own.length > 0 && invited.length > 0) return { kind: "sections", own, invited };
  return { kind: "plain", items: [...workspaces] };
}

export type AvatarTone = "active" | "invited" | "neutral";

export function avatarTone(workspace: ListedWorkspace, activeId: Id | null): AvatarTone {
  if (activeId !== null && sameId(workspace.id, activeId)) return "active";
  return workspace.isInvited ? "invited" : "neutral";
}

/** The first own workspace other than the one being deleted, or none. */
export function successorAfterDelete(workspaces: readonly ListedWorkspace[], deletedId: Id): Id | null {
  return workspaces.find((w) => !w.isInvited && !sameId(w.id, deletedId))?.id ?? null;
}

/** Choosing an entry: the active one only closes the popover. */
export function choiceFor(chosenId: Id, activeId: Id | null): "close" | "switch" {
  return activeId !== null && sameId(chosenId, activeId) ? "close" : "switch";
}
