// Which request a creation made, when the service's answer does not say. Shared by the
// draft tab's Save and the tree's "New request", so both bind a tab the same way.

import type { QueryClient } from "@tanstack/react-query";
import { fetchWorkspaceDetail } from "../../service/endpoints";
import { positiveIdOf } from "../../service/normalisers";
import { workspaceQueryKey } from "../../service/query_keys";
import type { Id, Workspace } from "../../service/records";
import { findFolder, positiveId } from "../../workspace/tree_helpers";

/** The ids of the requests the cached tree holds in a folder (direct members only). */
export function requestIdsInFolder(tree: Workspace | null | undefined, folderId: unknown): Set<number> {
  const folder = findFolder(tree, folderId);
  const ids = new Set<number>();
  for (const request of folder?.requests ?? []) {
    const id = positiveId(request.id);
    if (id !== null) ids.add(id);
  }
  return ids;
}

/**
 * Among the folder's requests named exactly `name`, the one id that was not there before
 * the creation; none when there is no such request or more than one (another member may
 * have made a request of the same name meanwhile, and binding to theirs would make the
 * next Save overwrite it).
 */
export function newRequestIdIn(tree: Workspace | null | undefined, folderId: unknown, name: string, idsBefore: ReadonlySet<number>): number | null {
  const folder = findFolder(tree, folderId);
  const fresh = (folder?.requests ?? [])
    .filter((r) => r.name === name)
    .map((r) => positiveId(r.id))
    .filter((id): id is number => id !== null && !idsBefore.has(id));
  const distinct = [...new Set(fresh)];
  return distinct.length === 1 ? distinct[0] : null;
}

export type CreatedRequestLookup = {
  answer: unknown;
  queryClient: QueryClient;
  workspaceId: Id | null | undefined;
  folderId: unknown;
  name: string;
  /** Taken before the create call: `requestIdsInFolder` of the cached tree. */
  idsBefore: ReadonlySet<number>;
};

/** The id of the created request: from the answer, else from a fresh copy of the tree. */
export async function resolveCreatedRequestId(lookup: CreatedRequestLookup): Promise<number | null> {
  const fromAnswer = positiveIdOf(lookup.answer);
  if (fromAnswer !== null) return fromAnswer;
  const workspaceId = lookup.workspaceId;
  if (workspaceId === null || workspaceId === undefined || workspaceId === "") return null;
  let tree: Workspace | null | undefined;
  try {
    tree = await lookup.queryClient.fetchQuery({
      queryKey: workspaceQueryKey(workspaceId),
      queryFn: async () => (await fetchWorkspaceDetail(workspaceId)) ?? null,
      staleTime: 0,
    });
  } catch {
    return null;
  }
  return newRequestIdIn(tree, lookup.folderId, lookup.name, lookup.idsBefore);
}

/** What to take before the create call. */
export function idsBeforeCreate(queryClient: QueryClient, workspaceId: Id | null | undefined, folderId: unknown): Set<number> {
  if (workspaceId === null || workspaceId === undefined || workspaceId === "") return new Set();
  return requestIdsInFolder(queryClient.getQueryData<Workspace | null>(workspaceQueryKey(workspaceId)), folderId);
}
