// One generation at a time: a newer run ends the older one, so the generator never holds
// up typing. In a browser the work happens in a worker loaded as its own chunk; where no
// worker exists (tests) the generator runs in place, loaded on first use.

import type { ModelInput } from "./model_samples";
import type { ModelTargetId } from "./model_targets";
import type { ModelJobResult } from "./model_worker";

export function supersededError(): DOMException {
  return new DOMException("A newer model generation started", "AbortError");
}

type Pending = { id: number; resolve(text: string): void; reject(failure: unknown): void };

let worker: Worker | null = null;
let pending: Pending | null = null;
let nextId = 1;

function startWorker(): Worker {
  const created = new Worker(new URL("./model_worker.ts", import.meta.url), { type: "module" });
  created.onmessage = (event: MessageEvent<ModelJobResult>) => {
    const result = event.data;
    if (!pending || pending.id !== result.id) return;
    const done = pending;
    pending = null;
    if ("error" in result) done.reject(new Error(result.error || "Generation failed"));
    else done.resolve(result.text);
  };
  created.onerror = (event) => {
    event.preventDefault();
    const done = pending;
    pending = null;
    stopWorker();
    done?.reject(new Error(event.message || "The model generator could not be loaded"));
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
  const old = pending;
  pending = null;
  // The worker is busy with the old run: drop it, a fresh one takes the new run.
  stopWorker();
  old.reject(supersededError());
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
  cancelPending();
  return new Promise<string>((resolve, reject) => {
    const id = nextId++;
    pending = { id, resolve, reject };
    signal?.addEventListener("abort", () => {
      if (pending?.id === id) cancelPending();
    });
    worker ??= startWorker();
    worker.postMessage({ id, lang, inputs });
  });
}
