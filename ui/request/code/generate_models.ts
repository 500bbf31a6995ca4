// The Model tab's one entry point: samples and type names in, type definitions out.

import type { EditorRequest } from "../editor_request";
import type { DisplayResponse } from "../example_response";
import {
  collectModelInputs,
  defaultRequestTypeName,
  defaultResponseTypeName,
  missingSampleMessage,
  requestModelSample,
  responseModelSample,
} from "./model_samples";
import { cancelModelGeneration, runModelGenerator } from "./model_runner";
import type { ModelSource, ModelTargetId } from "./model_targets";

export interface GenerateModelsArgs {
  lang: ModelTargetId;
  source: ModelSource;
  request: Pick<EditorRequest, "bodyType" | "body">;
  response?: Pick<DisplayResponse, "body"> | null;
  requestTypeName: string;
  responseTypeName: string;
}

/**
 * Resolves with the output text. A later call ends a run still in progress: the earlier
 * promise then rejects with an error named "AbortError", as it does when `signal` fires.
 */
export async function generateModels(args: GenerateModelsArgs, signal?: AbortSignal): Promise<string> {
  const inputs = collectModelInputs(
    args.source,
    requestModelSample(args.request),
    args.response ? responseModelSample(args.response) : null,
    args.requestTypeName.trim() || defaultRequestTypeName,
    args.responseTypeName.trim() || defaultResponseTypeName,
  );
  if (inputs.length === 0) {
    cancelModelGeneration();
    return missingSampleMessage(args.source);
  }
  return runModelGenerator(args.lang, inputs, signal);
}
