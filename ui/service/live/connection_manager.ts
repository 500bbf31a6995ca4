// The one live-sync client of the front end: creation, forced reconnect and teardown,
// and the binding of its connection events to the status store.
import Pusher from "pusher-js";
import { liveSyncAppKey, liveSyncHost, serviceApiBaseUrl } from "../../shell/build_settings";
import { endSession, sessionToken, setRealtimeTeardown } from "../session";
import { isSessionExpiredOpen } from "../session_expired_store";
import { channelAuthorizer, channelAuthUrl } from "./channel_auth";
import { ConnectionStatusStore, type ConnectionStatus } from "./connection_status_store";
import { attachHeartbeat, detachHeartbeat, stopHeartbeatWatchdog, type WatchedConnection } from "./heartbeat_monitor";
import { liveSyncClientOptions } from "./live_sync_settings";

export const RECONNECT_THROTTLE_MS = 500;

type Handler = (payload?: unknown) => void;

/** What the front end needs of the protocol client's connection object. */
export type RealtimeConnectionObject = WatchedConnection & {
  bind(event: string, handler: Handler): unknown;
  unbind(event: string, handler?: Handler): unknown;
};

export type RealtimeChannel = {
  bind(event: string, handler: (data: unknown) => void): unknown;
  unbind(event: string, handler: (data: unknown) => void): unknown;
};

export type RealtimeClient = {
  connection: RealtimeConnectionObject;
  disconnect(): void;
  subscribe(channelName: string): RealtimeChannel;
  unsubscribe(channelName: string): void;
};

export type RealtimeClientFactory = (key: string, options: ReturnType<typeof liveSyncClientOptions>) => RealtimeClient;

type Handlers = { stateChange: Handler; error: Handler; disconnected: Handler };

const realtime: {
  client: RealtimeClient | null;
  token: string | null;
  lastForcedReconnectAt: number;
  handlers: Handlers | null;
  factory: RealtimeClientFactory;
  settings: { apiBase: string; appKey: string; host: string };
} = {
  client: null,
  token: null,
  lastForcedReconnectAt: 0,
  handlers: null,
  factory: (key, options) => new Pusher(key, options) as unknown as RealtimeClient,
  settings: { apiBase: serviceApiBaseUrl, appKey: liveSyncAppKey, host: liveSyncHost },
};

const store = () => ConnectionStatusStore.getState();

/** Tests replace the protocol client and the settings; null restores the defaults. */
export function configureRealtimeForTests(
  options: { factory?: RealtimeClientFactory; settings?: Partial<typeof realtime.settings> } | null,
): void {
  if (options === null) {
    realtime.factory = (key, o) => new Pusher(key, o) as unknown as RealtimeClient;
    realtime.settings = { apiBase: serviceApiBaseUrl, appKey: liveSyncAppKey, host: liveSyncHost };
  } else {
    if (options.factory) realtime.factory = options.factory;
    if (options.settings) realtime.settings = { ...realtime.settings, ...options.settings };
  }
  realtime.client = null;
  realtime.token = null;
  realtime.handlers = null;
  realtime.lastForcedReconnectAt = 0;
}

export function toConnectionStatus(state: string): ConnectionStatus {
  switch (state) {
    case "connected":
      return "connected";
    case "connecting":
    case "initialized":
      return "connecting";
    case "failed":
      return "failed";
    case "unavailable":
      return "unavailable";
    default:
      return "disconnected";
  }
}

function errorReason(error: unknown): string {
  const e = error as { error?: { message?: unknown; data?: { message?: unknown } }; message?: unknown } | null;
  const nested = e?.error?.message ?? e?.error?.data?.message;
  if (typeof nested === "string" && nested.trim() !== "") return nested;
  if (typeof e?.message === "string" && e.message.trim() !== "") return e.message;
  return "WebSocket connection error";
}

function unbindHandlers(client: RealtimeClient): void {
  const handlers = realtime.handlers;
  if (!handlers) return;
  detachHeartbeat();
  client.connection.unbind("state_change", handlers.stateChange);
  client.connection.unbind("error", handlers.error);
  client.connection.unbind("disconnected", handlers.disconnected);
  realtime.handlers = null;
}

export function bindConnectionState(client: RealtimeClient): void {
  unbindHandlers(client);
  const connection = client.connection;
  const handlers: Handlers = {
    stateChange: (change) => {
      const current = toConnectionStatus(String((change as { current?: unknown } | undefined)?.current ?? ""));
      if (current === "connected") {
        store().resetHeartbeat();
        store().setStatus("connected");
        attachHeartbeat(connection);
      } else {
        store().setStatus(current);
        detachHeartbeat();
      }
    },
    error: (error) => {
      store().markDisconnected(errorReason(error));
      if (connection.state === "failed") store().setStatus("failed");
    },
    disconnected: () => {
      store().markDisconnected("WebSocket disconnected");
      store().setStatus("disconnected");
    },
  };
  realtime.handlers = handlers;
  store().setStatus(toConnectionStatus(connection.state));
  connection.bind("state_change", handlers.stateChange);
  connection.bind("error", handlers.error);
  connection.bind("disconnected", handlers.disconnected);
  if (connection.state === "connected") {
    store().markConnected();
    attachHeartbeat(connection);
  }
}

function dropClient(): void {
  const client = realtime.client;
  if (!client) return;
  unbindHandlers(client);
  client.disconnect();
  realtime.client = null;
}

export function connectRealtime(): RealtimeClient | null {
  if (isSessionExpiredOpen()) {
    store().setStatus("unconfigured");
    return null;
  }
  const token = sessionToken();
  if (token === null) {
    store().setStatus("unconfigured");
    return null;
  }
  if (realtime.client && realtime.token !== token) dropClient();
  realtime.token = token;
  if (realtime.client) {
    if (!realtime.handlers) bindConnectionState(realtime.client);
    return realtime.client;
  }
  const { apiBase, appKey, host } = realtime.settings;
  if (apiBase.trim() === "" || appKey.trim() === "" || host.trim() === "") {
    store().setStatus("unconfigured");
    return null;
  }
  store().setStatus("connecting");
  const authorizer = channelAuthorizer(channelAuthUrl(apiBase));
  const client = realtime.factory(appKey.trim(), liveSyncClientOptions(host.trim(), authorizer));
  realtime.client = client;
  bindConnectionState(client);
  return client;
}

function releaseClient(): void {
  store().resetHeartbeat();
  if (realtime.client) {
    dropClient();
    store().setStatus("disconnected");
  }
  realtime.token = null;
}

export function reconnectRealtime(): RealtimeClient | null {
  const dialogOpen = isSessionExpiredOpen();
  if (dialogOpen || sessionToken() === null) {
    if (!dialogOpen) endSession({ reason: "unauthorized" });
    store().setStatus("unconfigured");
    return null;
  }
  const now = Date.now();
  if (now - realtime.lastForcedReconnectAt < RECONNECT_THROTTLE_MS) return realtime.client;
  realtime.lastForcedReconnectAt = now;
  releaseClient();
  store().bumpReconnectSession();
  return connectRealtime();
}

export function teardownRealtime(): void {
  stopHeartbeatWatchdog();
  releaseClient();
}

export function currentRealtimeConnection(): RealtimeConnectionObject | null {
  return realtime.client?.connection ?? null;
}

// Clearing the member session stops live sync and leaves it "unconfigured".
setRealtimeTeardown(() => {
  teardownRealtime();
  store().setStatus("unconfigured");
});
