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
  listeners = new Map<string, (data: unknown) => void>();
  bind(event: string, handler: (data: unknown) => void) {
    this.listeners.set(event, handler);
  }
  deliver(event: string, data: unknown) {
    this.listeners.get(event)?.(data);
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
  subscribe(name: string) {
    const channel = new FakeChannel();
    this.channels.set(name, channel);
    return channel;
  }
  unsubscribe(name: string) {
    this.left.push(name);
    this.channels.delete(name);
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
