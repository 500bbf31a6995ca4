// Marks one workspace's tree stale so it is loaded afresh when next shown.
import { useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { workspaceQueryKey } from "../../service/query_keys";

type Id = number | string;

export function useWorkspaceCacheRefresh() {
  const client = useQueryClient();
  return useCallback(
    (id: Id) => void client.invalidateQueries({ queryKey: workspaceQueryKey(id) }).catch(() => undefined),
    [client],
  );
}
