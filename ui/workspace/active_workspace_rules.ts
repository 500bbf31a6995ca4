// Which workspace the user is in, decided from the address and the member's list.
import type { WorkspaceList, WorkspaceSummary } from "../service/records";
import { sameId } from "./tree_helpers";

export type ListedWorkspace = WorkspaceSummary & { isInvited: boolean };

/** Own workspaces first, then invited ones that are not also own. */
export function mergeWorkspaceLists(list: Partial<WorkspaceList> | null | undefined): ListedWorkspace[] {
  const own = Array.isArray(list?.workspaces) ? list!.workspaces : [];
  const invited = Array.isArray(list?.invited_workspaces) ? list!.invited_workspaces : [];
  return [
    ...own.map((w) => ({ ...w, isInvited: false })),
    ...invited.filter((w) => !own.some((o) => sameId(o.id, w.id))).map((w) => ({ ...w, isInvited: true })),
  ];
}

/** The `workspace` parameter as a positive number, or none. Not rounded. */
export function parseWorkspaceParam(text: string | null | undefined): number | null {
  if (text === null || text === undefined || text === "") return null;
  const value = Number(text);
  return Number.isFinite(value) && value > 0 ? value : null;
}

/**
 * The active id. Until the list has answered there is none: an id from the address is
 * only taken once the list shows the member belongs to it, so no detail call goes out
 * for a workspace of someone else.
 */
export function chooseActiveId(
  fromAddress: number | null,
  listPending: boolean,
  workspaces: readonly WorkspaceSummary[],
): number | string | null {
  if (listPending || workspaces.length === 0) return null;
  const named = fromAddress === null ? undefined : workspaces.find((w) => sameId(w.id, fromAddress));
  return (named ?? workspaces[0]).id;
}

export type AddressWrite = { record: boolean; param: "keep" | "remove" | string };

/** What the write-back does, given the parameter text now in the address. */
export function addressWriteFor(
  addressText: string | null,
  activeId: number | string | null,
  lastWritten: number | string | null | undefined,
): AddressWrite {
  const A = parseWorkspaceParam(addressText);
  const hasActive = activeId !== null && activeId !== undefined;
  if (lastWritten !== undefined && hasActive && sameId(lastWritten, activeId) && A !== null && sameId(A, activeId)) {
    return { record: false, param: "keep" };
  }
  if ((A !== null && hasActive && sameId(A, activeId)) || (A === null && !hasActive)) return { record: true, param: "keep" };
  return { record: true, param: paramFor(addressText, activeId) };
}

/** The parameter for an id, or its removal; "keep" when it already reads so. */
export function paramFor(addressText: string | null, id: number | string | null | undefined): "keep" | "remove" | string {
  if (id === null || id === undefined || id === "") return addressText === null ? "keep" : "remove";
  const text = String(Number(id));
  return addressText === text ? "keep" : text;
}
