import { useMemo, useState } from "react";
import type { EditorRequest } from "../editor_request";
import { useActiveVariables } from "../variables/VariablesProvider";
import { renderSnippet } from "./render_snippet";
import { buildSnippetRequest } from "./snippet_request";
import { snippetEditorMode, type SnippetTargetId } from "./snippet_targets";

export function useCodeSnippets(request: EditorRequest) {
  const variables = useActiveVariables();
  const [target, setTarget] = useState<SnippetTargetId>("curl");
  const snippetRequest = useMemo(() => buildSnippetRequest(request, variables), [request, variables]);
  const text = useMemo(() => renderSnippet(target, snippetRequest), [target, snippetRequest]);
  return { target, setTarget, text, mode: snippetEditorMode(target) };
}
