// Joins the active workspace's private channel and feeds its events to the cache;
// events that arrive before the tree is loaded wait in arrival order.
import { useEffect, useRef } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { hasSessionToken } from "../session";
import { isSessionExpiredOpen } from "../session_expired_store";
import { workspaceQueryKey } from "../query_keys";
import { connectRealtime } from "./connection_manager";
import { useReconnectSession } from "./connection_status_store";
import { parseEventPayload } from "./event_payload";
import { LiveSyncApplier, liveEventNames } from "./live_sync_applier";

type Id = number | string;
type Queued = { name: string; payload: unknown };

export function workspaceChannelName(workspaceId: Id): string {
  return `private-workspace.${workspaceId}`;
}

export function useWorkspaceLiveSync(workspaceId: Id | null | undefined, { enabled }: { enabled: boolean }): void {
  const queryClient = useQueryClient();
  const reconnectSession = useReconnectSession();
  const queue = useRef<Queued[]>([]);
  const enabledRef = useRef(enabled);
  enabledRef.current = enabled;
  const hasWorkspace = workspaceId !== null && workspaceId !== undefined && workspaceId !== "";

  useEffect(() => {
    if (!enabled || !hasWorkspace) return;
    const waiting = queue.current;
    queue.current = [];
    for (const event of waiting) LiveSyncApplier(queryClient, workspaceId!, event.name, event.payload);
  }, [enabled, workspaceId, hasWorkspace, queryClient]);

  useEffect(() => {
    if (!hasWorkspace || !hasSessionToken() || isSessionExpiredOpen()) return;
    const client = connectRealtime();
    if (!client) return;
    const channelName = workspaceChannelName(workspaceId!);
    const channel = client.subscribe(channelName);
    const handlers = liveEventNames.map((name) => {
      const handler = (data: unknown) => {
        const payload = parseEventPayload(data);
        const treeLoaded = queryClient.getQueryData(workspaceQueryKey(workspaceId)) !== undefined;
        if (name !== "project.imported" && (!enabledRef.current || !treeLoaded)) {
          queue.current.push({ name, payload });
          return;
        }
        LiveSyncApplier(queryClient, workspaceId!, name, payload);
      };
      channel.bind(name, handler);
      return [name, handler] as const;
    });
    return () => {
      // A channel left while its subscription is still pending is kept by the client and
      // handed back on the next subscribe: without this its old listeners would fire too.
      for (const [name, handler] of handlers) channel.unbind(name, handler);
      client.unsubscribe(channelName);
      queue.current = [];
    };
  }, [workspaceId, hasWorkspace, queryClient, reconnectSession]);
}
