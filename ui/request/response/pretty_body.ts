// The pretty form of a response body: small bodies at once with the full reader (which
// also takes comments), large ones in a worker with the one-pass printer.

import { prettyJson } from "../commented_json";
import { fastPrettyJson } from "./fast_pretty_json";

/** Bodies up to this many UTF-16 units are formatted on the page's thread. */
export const LARGE_BODY_UNITS = 512 * 1024;

export function isLargeBody(text: string): boolean {
  return text.length > LARGE_BODY_UNITS;
}

/** Synchronous form: the full reader for small bodies, the one-pass printer for large ones. */
export function prettyBodySync(text: string): string | null {
  return isLargeBody(text) ? fastPrettyJson(text) : prettyJson(text);
}

type Pending = { text: string; resolve: (value: string | null) => void };
let worker: Worker | null | undefined;
let nextId = 1;
const pending = new Map<number, Pending>();

function prettyWorker(): Worker | null {
  if (worker !== undefined) return worker;
  if (typeof Worker === "undefined") return (worker = null);
  try {
    worker = new Worker(new URL("./pretty_worker.ts", import.meta.url), { type: "module" });
    worker.onmessage = (event: MessageEvent<{ id: number; pretty: string | null }>) => {
      const ask = pending.get(event.data.id);
      pending.delete(event.data.id);
      ask?.resolve(event.data.pretty);
    };
    worker.onerror = () => {
      // A worker that cannot start: answer what waits on this thread instead.
      worker?.terminate();
      worker = null;
      for (const ask of pending.values()) ask.resolve(fastPrettyJson(ask.text));
      pending.clear();
    };
  } catch {
    worker = null;
  }
  return worker;
}

/** The pretty form, or null when the body is not JSON; large bodies never block the page. */
export function prettyBody(text: string): Promise<string | null> {
  if (!isLargeBody(text)) return Promise.resolve(prettyJson(text));
  const w = prettyWorker();
  if (!w) return Promise.resolve(fastPrettyJson(text));
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, { text, resolve });
    w.postMessage({ id, text });
  });
}
