// The pretty form of a response body: small bodies at once with the full reader (which
// also takes comments), large ones in a worker with the one-pass printer, and huge ones
// as lines printed when drawn (pretty_lines.ts), indexed on this thread a part per task
// so that neither a copy for the worker nor the whole pretty text is ever made. The
// worker also indexes the rows of texts too large for the code editor.

import { prettyJson } from "../commented_json";
import { fastPrettyJson } from "./fast_pretty_json";
import { prettyIndexer, type PrettyLines } from "./pretty_lines";
import { textRowStarts } from "./text_rows";

/** Bodies up to this many UTF-16 units are formatted on the page's thread. */
export const LARGE_BODY_UNITS = 512 * 1024;
const RELEASE_AFTER_UNITS = 8 * 1024 * 1024;

/** Past this many units a body is too large for the code editor and its pretty form is drawn line by line. */
export const HUGE_BODY_UNITS = 4 * 1024 * 1024;

export function isLargeBody(text: string): boolean {
  return text.length > LARGE_BODY_UNITS;
}

export function isHugeBody(text: string): boolean {
  return text.length > HUGE_BODY_UNITS;
}

/** Synchronous form: the full reader for small bodies, the one-pass printer for large ones. */
export function prettyBodySync(text: string): string | null {
  return isLargeBody(text) ? fastPrettyJson(text) : prettyJson(text);
}

type Op = "pretty" | "rows";
type Answer = { pretty?: string | null; rows?: Uint32Array };
type Pending = { text: string; op: Op; resolve: (answer: Answer) => void };
let worker: Worker | null | undefined;
let nextId = 1;
const pending = new Map<number, Pending>();

function onThisThread(ask: Pending): Answer {
  if (ask.op === "rows") return { rows: textRowStarts(ask.text) };
  const pretty = fastPrettyJson(ask.text);
  return { pretty, rows: textRowStarts(pretty ?? ask.text) };
}

function prettyWorker(): Worker | null {
  if (worker !== undefined) return worker;
  if (typeof Worker === "undefined") return (worker = null);
  try {
    const started = new Worker(new URL("./pretty_worker.ts", import.meta.url), { type: "module" });
    started.onmessage = (event: MessageEvent<{ id: number } & Answer>) => {
      const ask = pending.get(event.data.id);
      pending.delete(event.data.id);
      ask?.resolve(event.data);
      // A worker that worked on a very large body holds its memory until it goes.
      if (ask && ask.text.length > RELEASE_AFTER_UNITS && pending.size === 0 && worker === started) {
        started.terminate();
        worker = undefined;
      }
    };
    started.onerror = () => {
      // A worker that cannot start: answer what waits on this thread instead.
      started.terminate();
      worker = null;
      for (const ask of pending.values()) ask.resolve(onThisThread(ask));
      pending.clear();
    };
    worker = started;
  } catch {
    worker = null;
  }
  return worker;
}

function ask(text: string, op: Op): Promise<Answer> {
  const w = prettyWorker();
  const job: Omit<Pending, "resolve"> = { text, op };
  if (!w) return Promise.resolve(onThisThread({ ...job, resolve: () => {} }));
  const id = nextId++;
  return new Promise((resolve) => {
    pending.set(id, { ...job, resolve });
    w.postMessage({ id, text, op });
  });
}

// The view and the stored copy ask for the same body: the last answers are shared, and
// so are the rows of the texts they gave.
const recent: { text: string; pretty: Promise<string | null> }[] = [];
const recentRows: { text: string; rows: Uint32Array }[] = [];
const RECENT = 2;

function keep<T>(list: T[], item: T): void {
  list.unshift(item);
  if (list.length > RECENT) list.pop();
}

/** The pretty form, or null when the body is not JSON; large bodies never block the page. */
export function prettyBody(text: string): Promise<string | null> {
  if (!isLargeBody(text)) return Promise.resolve(prettyJson(text));
  const known = recent.find((r) => r.text === text);
  if (known) return known.pretty;
  const pretty = ask(text, "pretty").then((a) => {
    const shown = a.pretty ?? text;
    if (a.rows) keep(recentRows, { text: shown, rows: a.rows });
    return a.pretty ?? null;
  });
  keep(recent, { text, pretty });
  return pretty;
}

/** The row starts of a large text (see text_rows.ts), worked out in the worker. */
export function textRows(text: string): Promise<Uint32Array> {
  const known = recentRows.find((r) => r.text === text);
  if (known) return Promise.resolve(known.rows);
  return ask(text, "rows").then((a) => {
    const rows = a.rows ?? textRowStarts(text);
    keep(recentRows, { text, rows });
    return rows;
  });
}

const SLICE_MS = 8;
const STEP_UNITS = 128 * 1024;

// A task of its own for the next part: no timer clamping, and the page paints between parts.
function nextTask(run: () => void): void {
  if (typeof MessageChannel === "undefined") {
    setTimeout(run, 0);
    return;
  }
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    channel.port1.close();
    run();
  };
  channel.port2.postMessage(null);
}

function indexInParts(text: string): Promise<PrettyLines | null> {
  const indexer = prettyIndexer(text);
  return new Promise((resolve) => {
    const part = () => {
      const until = performance.now() + SLICE_MS;
      for (;;) {
        const r = indexer.step(STEP_UNITS);
        if (r !== "more") return resolve(r);
        if (performance.now() >= until) return nextTask(part);
      }
    };
    nextTask(part);
  });
}

const recentLines: { text: string; lines: Promise<PrettyLines | null> }[] = [];

/** The pretty lines of a huge body, or null when it is not JSON; shared by the view and the stored copy. */
export function prettyLines(text: string): Promise<PrettyLines | null> {
  const known = recentLines.find((r) => r.text === text);
  if (known) return known.lines;
  const lines = indexInParts(text);
  keep(recentLines, { text, lines });
  return lines;
}
