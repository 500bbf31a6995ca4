import type { EditorRequest } from "../editor_request";
import { CodeEditor } from "../editor/CodeEditor";
import { choiceButtonClass } from "./choice_button";
import { CopyButton } from "./CopyButton";
import { snippetTargets } from "./snippet_targets";
import { useCodeSnippets } from "./useCodeSnippets";

/** The Code sub-tab: the current request as sample code; nothing is sent. */
export function CodeSnippetsTab({ request }: { request: EditorRequest }) {
  const { target, setTarget, text, mode } = useCodeSnippets(request);
  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-3">
      <div className="flex items-start justify-between gap-3">
        <p className="text-xs leading-5 text-pm-muted">
          Sample code for the current request (headers, auth, body, and query params). Environment placeholders stay as{" "}
          <code className="font-mono text-pm-orange">{"{{name}}"}</code> where not resolved in the editor.
        </p>
        <CopyButton text={text} />
      </div>
      <div role="group" aria-label="Language" className="flex flex-wrap gap-1.5">
        {snippetTargets.map((t) => (
          <button key={t.id} type="button" aria-pressed={t.id === target} className={choiceButtonClass(t.id === target)} onClick={() => setTarget(t.id)}>
            {t.label}
          </button>
        ))}
      </div>
      <div className="min-h-[280px] flex-1 overflow-hidden rounded-md border border-pm-border">
        <CodeEditor
          height="100%"
          language={mode}
          value={text}
          options={{ readOnly: true, ariaLabel: "Sample code", domReadOnly: true }}
        />
      </div>
    </div>
  );
}
