// A stand-in for the protocol client in unit tests: a connection whose state the test
// drives, with the WebSocket under it, and channels that record their listeners.
import type { RealtimeClient, RealtimeClientFactory } from "../connection_manager";

export class FakeSocket extends EventTarget {
  readyState = 1;
  sent: string[] = [];
  send(data: string): void {
    this.sent.push(data);
  }
  receive(data: string): void {
    this.dispatchEvent(new MessageEvent("message", { data }));
  }
}

type Handler = (payload?: unknown) => void;

export class FakeConnection {
  state = "initialized";
  handlers = new Map<string, Set<Handler>>();
  connection: { transport: { socket: FakeSocket } } | null = null;
  bind(event: string, handler: Handler) {
    if (!this.handlers.has(event)) this.handlers.set(event, new Set());
    this.handlers.get(event)!.add(handler);
  }
  unbind(event: string, handler?: Handler) {
    if (handler) this.handlers.get(event)?.delete(handler);
    else this.handlers.delete(event);
  }
  emit(event: string, payload?: unknown) {
    for (const handler of [...(this.handlers.get(event) ?? [])]) handler(payload);
  }
  bound(): number {
    return [...this.handlers.values()].reduce((n, set) => n + set.size, 0);
  }
  /** Moves the protocol state the way the client reports it. */
  goTo(state: string, socket: FakeSocket | null = null) {
    const previous = this.state;
    this.state = state;
    if (state === "connected") this.connection = { transport: { socket: socket ?? new FakeSocket() } };
    this.emit("state_change", { previous, current: state });
    this.emit(state);
  }
}

export class FakeChannel {
  /** Still waiting for its authorisation, as every channel here is until `succeed`. */
  pending = true;
  listeners = new Map<string, Set<(data: unknown) => void>>();
  bind(event: string, handler: (data: unknown) => void) {
    if (!this.listeners.has(event)) this.listeners.set(event, new Set());
    this.listeners.get(event)!.add(handler);
  }
  unbind(event: string, handler: (data: unknown) => void) {
    this.listeners.get(event)?.delete(handler);
  }
  deliver(event: string, data: unknown) {
    for (const handler of [...(this.listeners.get(event) ?? [])]) handler(data);
  }
  count(event: string): number {
    return this.listeners.get(event)?.size ?? 0;
  }
  succeed() {
    this.pending = false;
  }
}

export class FakeClient implements RealtimeClient {
  connection = new FakeConnection();
  disconnected = false;
  channels = new Map<string, FakeChannel>();
  left: string[] = [];
  constructor(
    readonly key: string,
    readonly options: Record<string, unknown>,
  ) {}
  disconnect() {
    this.disconnected = true;
  }
  // Like the protocol client: a channel left while its subscription is pending stays
  // known, and subscribing to it again hands back the same object.
  subscribe(name: string) {
    const known = this.channels.get(name);
    if (known) return known;
    const channel = new FakeChannel();
    this.channels.set(name, channel);
    return channel;
  }
  unsubscribe(name: string) {
    this.left.push(name);
    if (!this.channels.get(name)?.pending) this.channels.delete(name);
  }
}

export function fakeFactory(): { factory: RealtimeClientFactory; clients: FakeClient[] } {
  const clients: FakeClient[] = [];
  return {
    clients,
    factory: (key, options) => {
      const client = new FakeClient(key, options as unknown as Record<string, unknown>);
      clients.push(client);
      return client;
    },
  };
}
