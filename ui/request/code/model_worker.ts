// Runs the type generator off the page's thread. One message in, one message out.

import "./model_worker_globals";
import { renderModels } from "./model_quicktype";
import type { ModelInput } from "./model_samples";
import type { ModelTargetId } from "./model_targets";

export interface ModelJob {
  id: number;
  lang: ModelTargetId;
  inputs: ModelInput[];
}

export type ModelJobResult = { id: number; text: string } | { id: number; error: string };

type WorkerScope = {
  onmessage: ((event: MessageEvent<ModelJob>) => void) | null;
  postMessage(message: ModelJobResult): void;
  fetch?: unknown;
  XMLHttpRequest?: unknown;
  WebSocket?: unknown;
};

const scope = self as unknown as WorkerScope;

// The generator gets samples as text; nothing it does may reach the network.
const refuse = () => {
  throw new Error("Model generation never loads anything");
};
scope.fetch = () => Promise.reject(new Error("Model generation never loads anything"));
scope.XMLHttpRequest = refuse;
scope.WebSocket = refuse;

scope.onmessage = async (event) => {
  const { id, lang, inputs } = event.data;
  try {
    scope.postMessage({ id, text: await renderModels(lang, inputs) });
  } catch (failure) {
    scope.postMessage({ id, error: failure instanceof Error ? failure.message : String(failure ?? "") });
  }
};
