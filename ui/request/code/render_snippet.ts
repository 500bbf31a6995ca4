// The text of one target for a resolved request.

import { capitalMethod } from "./snippet_quoting";
import { emptyUrlSnippet, type SnippetRequest } from "./snippet_request";
import type { SnippetTargetId } from "./snippet_targets";
import { curlSnippet, dartSnippet, javascriptSnippet, phpSnippet, pythonSnippet, rubySnippet } from "./snippet_templates";
import { csharpSnippet, goSnippet, javaSnippet, kotlinSnippet, swiftSnippet } from "./snippet_templates_typed";

export function renderSnippet(target: SnippetTargetId, request: SnippetRequest | null): string {
  if (!request) return emptyUrlSnippet;
  switch (target) {
    case "curl":
      return curlSnippet(request);
    case "javascript":
      return javascriptSnippet(request);
    case "python":
      return pythonSnippet(request);
    case "java":
      return javaSnippet(request);
    case "csharp":
      return csharpSnippet(request, capitalMethod(request.method));
    case "go":
      return goSnippet(request);
    case "php":
      return phpSnippet(request);
    case "ruby":
      return rubySnippet(request, capitalMethod(request.method));
    case "swift":
      return swiftSnippet(request);
    case "kotlin":
      return kotlinSnippet(request);
    case "dart":
      return dartSnippet(request);
  }
}
