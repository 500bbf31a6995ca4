// The Model tab's state and runs: every change starts a run, and only the latest run's
// outcome is shown (older ones are cancelled or dropped).

import { useEffect, useRef, useState } from "react";
import type { EditorRequest } from "../editor_request";
import type { DisplayResponse } from "../example_response";
import { generateModels } from "./generate_models";
import { requestTypeNameOf, responseTypeNameOf } from "./model_samples";
import type { ModelSource, ModelTargetId } from "./model_targets";

export const GENERATING_TEXT = "// Generating models…";

function failureText(failure: unknown): string {
  const message = failure instanceof Error ? failure.message : typeof failure === "string" ? failure : "";
  return "// " + (message || "Generation failed");
}

const isAbort = (failure: unknown) => failure instanceof Error && failure.name === "AbortError";

export function useModelGenerator(request: EditorRequest, response: DisplayResponse | null | undefined) {
  const [target, setTarget] = useState<ModelTargetId>("typescript");
  const [source, setSource] = useState<ModelSource>("both");
  const [requestTypeName, setRequestTypeName] = useState(() => requestTypeNameOf(request));
  const [responseTypeName, setResponseTypeName] = useState(() => responseTypeNameOf(request));
  const [output, setOutput] = useState(GENERATING_TEXT);
  const [generating, setGenerating] = useState(false);

  // Renaming the request (or another request) sets both names again.
  const named = useRef({ id: request.id, name: request.name });
  useEffect(() => {
    if (named.current.id === request.id && named.current.name === request.name) return;
    named.current = { id: request.id, name: request.name };
    setRequestTypeName(requestTypeNameOf(request));
    setResponseTypeName(responseTypeNameOf(request));
  }, [request]);

  const runId = useRef(0);
  useEffect(() => {
    const id = ++runId.current;
    const abort = new AbortController();
    setGenerating(true);
    generateModels({ lang: target, source, request, response: response ?? null, requestTypeName, responseTypeName }, abort.signal).then(
      (text) => {
        if (runId.current !== id) return;
        setOutput(text);
        setGenerating(false);
      },
      (failure) => {
        if (runId.current !== id || isAbort(failure)) return;
        setOutput(failureText(failure));
        setGenerating(false);
      },
    );
    return () => {
      abort.abort();
      if (runId.current === id) runId.current++;
    };
  }, [target, source, request, response, requestTypeName, responseTypeName]);

  return {
    target,
    setTarget,
    source,
    setSource,
    requestTypeName,
    setRequestTypeName,
    responseTypeName,
    setResponseTypeName,
    output,
    generating,
  };
}
