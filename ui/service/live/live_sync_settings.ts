// The options the protocol client is created with.
import { liveSyncPort, liveSyncUseTls } from "../../shell/build_settings";
import type { ChannelAuthorizer } from "./channel_auth";

export function liveSyncClientOptions(host: string, authorizer: ChannelAuthorizer) {
  return {
    cluster: "",
    wsHost: host,
    wsPort: liveSyncPort,
    wssPort: liveSyncPort,
    forceTLS: liveSyncUseTls,
    enabledTransports: ["ws", "wss"] as ("ws" | "wss")[],
    disableStats: true,
    authorizer: authorizer as never,
  };
}
