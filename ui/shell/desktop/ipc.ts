// The page's side of the native bridge (see docs/ipc-bridge.md).

export type DesktopCredentials = {
  memberSession: string | null;
  customProxyPassword: string | null;
};

type NativeIpc = {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  channel(): { id: number; ref: string; onmessage: ((value: unknown) => void) | null };
  listen(event: string, handler: (payload: unknown) => void): () => void;
  credentials?: DesktopCredentials;
};

declare global {
  interface Window {
    __KOBU_IPC__?: NativeIpc;
  }
}

function ipc(): NativeIpc | undefined {
  return typeof window === "undefined" ? undefined : window.__KOBU_IPC__;
}

/** True inside the desktop shell. */
export const isDesktop: boolean = ipc() !== undefined;

/** Calls a back-end command or shell operation; rejects with the plain refusal text. */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = ipc();
  if (!bridge) return Promise.reject("Desktop bridge unavailable");
  return bridge.invoke(cmd, args) as Promise<T>;
}

/** A message channel for one call; pass `ref` in the arguments. */
export class Channel<T = unknown> {
  readonly ref: string;
  onmessage: ((value: T) => void) | null = null;
  constructor() {
    const bridge = ipc();
    if (!bridge) throw new Error("Desktop bridge unavailable");
    const ch = bridge.channel();
    this.ref = ch.ref;
    ch.onmessage = (value) => this.onmessage?.(value as T);
  }
  toJSON(): string {
    return this.ref;
  }
}

/** Subscribes to a shell event; returns the unsubscribe function. */
export function listen<T = unknown>(event: string, handler: (payload: T) => void): () => void {
  const bridge = ipc();
  if (!bridge) return () => {};
  return bridge.listen(event, handler as (payload: unknown) => void);
}

/** The credential-store snapshot taken before the page's modules ran. */
export function credentialSnapshot(): DesktopCredentials {
  return ipc()?.credentials ?? { memberSession: null, customProxyPassword: null };
}
