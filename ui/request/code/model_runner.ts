// One generation at a time: a newer run ends the older one, so the generator never holds
// up typing. In a browser the work happens in a worker loaded as its own chunk; where no
// worker exists (tests) the generator runs in place, loaded on first use.

import type { ModelInput } from "./model_samples";
import type { ModelTargetId } from "./model_targets";
import type { ModelJobResult } from "./model_worker";

export function supersededError(): DOMException {
  return new DOMException("A newer model generation started", "AbortError");
}

type Waiter = { resolve(text: string): void; reject(failure: unknown): void; done: boolean };
// One job in the worker at a time; callers asking for the same output share it.
type Pending = { id: number; key: string; waiters: Waiter[] };

let worker: Worker | null = null;
let pending: Pending | null = null;
let nextId = 1;

function settle(job: Pending, outcome: (waiter: Waiter) => void) {
  for (const waiter of job.waiters) {
    if (waiter.done) continue;
    waiter.done = true;
    outcome(waiter);
  }
}

function startWorker(): Worker {
  const created = new Worker(new URL("./model_worker.ts", import.meta.url), { type: "module" });
  created.onmessage = (event: MessageEvent<ModelJobResult>) => {
    const result = event.data;
    if (!pending || pending.id !== result.id) return;
    const job = pending;
    pending = null;
    if ("error" in result) settle(job, (w) => w.reject(new Error(result.error || "Generation failed")));
    else settle(job, (w) => w.resolve(result.text));
  };
  created.onerror = (event) => {
    event.preventDefault();
    const job = pending;
    pending = null;
    stopWorker();
    if (job) settle(job, (w) => w.reject(new Error(event.message || "The model generator could not be loaded")));
  };
  return created;
}

function stopWorker() {
  worker?.terminate();
  worker = null;
}

/** Ends the run in progress, if any; its promise rejects with an "AbortError". */
export function cancelModelGeneration() {
  cancelPending();
}

function cancelPending() {
  if (!pending) return;
  const job = pending;
  pending = null;
  // The worker is busy with the old run: drop it, a fresh one takes the new run.
  stopWorker();
  settle(job, (w) => w.reject(supersededError()));
}

async function runInPlace(lang: ModelTargetId, inputs: ModelInput[], signal?: AbortSignal): Promise<string> {
  const { renderModels } = await import("./model_quicktype");
  if (signal?.aborted) throw supersededError();
  const text = await renderModels(lang, inputs);
  if (signal?.aborted) throw supersededError();
  return text;
}

export function runModelGenerator(lang: ModelTargetId, inputs: ModelInput[], signal?: AbortSignal): Promise<string> {
  if (signal?.aborted) return Promise.reject(supersededError());
  if (typeof Worker === "undefined") return runInPlace(lang, inputs, signal);
  const key = JSON.stringify([lang, inputs]);
  return new Promise<string>((resolve, reject) => {
    const waiter: Waiter = { resolve, reject, done: false };
    if (pending && pending.key === key) {
      // A change that leaves the samples as they were (the URL, say) keeps the run going.
      pending.waiters.push(waiter);
    } else {
      cancelPending();
      pending = { id: nextId++, key, waiters: [waiter] };
      worker ??= startWorker();
      worker.postMessage({ id: pending.id, lang, inputs });
    }
    const job = pending;
    signal?.addEventListener("abort", () => {
      if (waiter.done) return;
      waiter.done = true;
      reject(supersededError());
      // The caller that replaces this one asks right after; end the job only if nobody did.
      queueMicrotask(() => {
        if (pending === job && job.waiters.every((w) => w.done)) cancelPending();
      });
    });
  });
}
