// Test helper: a stand-in for the bridge the desktop shell injects. It records every
// call, answers from a table (a missing entry is refused as the grants would), and
// keeps the page's listeners like the native side, which is told of the first and the
// last listener of an event.
type Answer = (args: Record<string, unknown>) => unknown;

export function installFakeBridge(answers: Record<string, Answer> = {}) {
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const table: Record<string, Answer> = { "event.listen": () => null, "event.unlisten": () => null, ...answers };
  const invoke = (cmd: string, args: Record<string, unknown> = {}) => {
    calls.push({ cmd, args });
    const answer = table[cmd];
    if (!answer) return Promise.reject(`Command ${cmd} not allowed by ACL`);
    try {
      return Promise.resolve(answer(args));
    } catch (refusal) {
      return Promise.reject(refusal);
    }
  };
  const bridge = {
    invoke,
    channel: () => ({ id: 1, ref: "__CHANNEL__:1", onmessage: null }),
    listen(event: string, handler: (payload: unknown) => void) {
      const set = listeners.get(event) ?? new Set();
      if (set.size === 0) void invoke("event.listen", { event });
      set.add(handler);
      listeners.set(event, set);
      return () => {
        if (set.delete(handler) && set.size === 0) void invoke("event.unlisten", { event });
      };
    },
  };
  window.__KOBU_IPC__ = bridge as unknown as NonNullable<Window["__KOBU_IPC__"]>;
  return {
    calls,
    table,
    commands: () => calls.map((c) => c.cmd),
    listening: (event: string) => (listeners.get(event)?.size ?? 0) > 0,
    emit: (event: string, payload: unknown = null) => listeners.get(event)?.forEach((h) => h(payload)),
    remove: () => delete window.__KOBU_IPC__,
  };
}
