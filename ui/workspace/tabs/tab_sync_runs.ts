// Latest-wins refetches after live updates: a burst for one item costs one refetch 200 ms
// after its last event, and a run overtaken by a newer one drops its answer.
import type { QueryClient } from "@tanstack/react-query";
import { upsertCachedExample } from "../../service/cache_updaters";
import { fetchExample, fetchWorkspaceDetail } from "../../service/endpoints";
import { normaliseExample } from "../../service/normalisers";
import { exampleQueryKey, workspaceQueryKey } from "../../service/query_keys";
import type { RequestExample, Workspace } from "../../service/records";
import { editorInputHistories, reconcileExampleTabs, reconcileRequestTabs, type TabSyncDeps } from "./tab_reconciliation";

export const TAB_SYNC_DEBOUNCE_MS = 200;

type Run = (isLatest: () => boolean) => unknown;

const timers = new Map<string, ReturnType<typeof setTimeout>>();
const counters = new Map<string, number>();

export function scheduleTabSyncRun(key: string, run: Run): void {
  const waiting = timers.get(key);
  if (waiting) clearTimeout(waiting);
  const mine = (counters.get(key) ?? 0) + 1;
  counters.set(key, mine);
  const isLatest = () => counters.get(key) === mine;
  timers.set(
    key,
    setTimeout(() => {
      timers.delete(key);
      try {
        void Promise.resolve(run(isLatest)).catch(() => {});
      } catch {
        // A failed run leaves the tabs as the last reconciliation made them.
      }
    }, TAB_SYNC_DEBOUNCE_MS),
  );
}

export function cancelTabSyncRuns(): void {
  for (const timer of timers.values()) clearTimeout(timer);
  timers.clear();
  counters.clear();
}

function fetchTreeAfresh(queryClient: QueryClient, workspaceId: number | string) {
  return queryClient.fetchQuery<Workspace | null>({
    queryKey: workspaceQueryKey(workspaceId),
    queryFn: () => fetchWorkspaceDetail(workspaceId),
    staleTime: 0,
  });
}

export function refetchAfterRequestUpdate(
  queryClient: QueryClient,
  workspaceId: number | string,
  requestId: number | string,
  deps: TabSyncDeps = editorInputHistories,
): void {
  scheduleTabSyncRun(`request:${Number(workspaceId)}:${Number(requestId)}`, async (isLatest) => {
    const tree = await fetchTreeAfresh(queryClient, workspaceId);
    if (tree && isLatest()) reconcileRequestTabs(tree, requestId, { fromSocket: true }, queryClient, deps);
  });
}

export function refetchAfterExampleUpdate(
  queryClient: QueryClient,
  workspaceId: number | string,
  requestId: number | string,
  exampleId: number | string,
  deps: TabSyncDeps = editorInputHistories,
): void {
  const key = `example:${Number(workspaceId)}:${Number(requestId)}:${Number(exampleId)}`;
  scheduleTabSyncRun(key, async (isLatest) => {
    const example = await queryClient.fetchQuery<RequestExample>({
      queryKey: exampleQueryKey(requestId, exampleId),
      queryFn: () => fetchExample(requestId, exampleId) as Promise<RequestExample>,
      staleTime: 0,
    });
    if (!isLatest()) return;
    if (example && typeof example === "object") {
      upsertCachedExample(queryClient, workspaceId, requestId, normaliseExample(example));
    }
    const tree = await fetchTreeAfresh(queryClient, workspaceId);
    if (tree && isLatest()) {
      reconcileExampleTabs(tree, requestId, exampleId, { fromSocket: true, updateResponseBaseline: true }, queryClient, deps);
    }
  });
}
