// The options the protocol client is created with.
import { liveSyncPort, liveSyncUseTls } from "../../shell/build_settings";
import type { ChannelAuthorizer } from "./channel_auth";

/** How long the client waits for a pong to its own ping before it drops the socket. */
export const PONG_TIMEOUT_MS = 10_000;

export function liveSyncClientOptions(host: string, authorizer: ChannelAuthorizer) {
  return {
    cluster: "",
    wsHost: host,
    wsPort: liveSyncPort,
    wssPort: liveSyncPort,
    forceTLS: liveSyncUseTls,
    enabledTransports: ["ws", "wss"] as ("ws" | "wss")[],
    enableStats: false,
    pongTimeout: PONG_TIMEOUT_MS,
    authorizer: authorizer as never,
  };
}
