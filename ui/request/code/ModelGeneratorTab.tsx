import type { EditorRequest } from "../editor_request";
import type { DisplayResponse } from "../example_response";
import { CodeEditor } from "../editor/CodeEditor";
import { openExternal } from "../../shell/files/open_external";
import { choiceButtonClass } from "./choice_button";
import { CopyButton } from "./CopyButton";
import { modelEditorMode, modelSources, modelTargets, type ModelSource } from "./model_targets";
import { useModelGenerator } from "./useModelGenerator";

type ModelGeneratorTabProps = { request: EditorRequest; response?: DisplayResponse | null };

const ONLINE_TOOL = "https://app.quicktype.io";

function sourceDisabled(source: ModelSource, request: EditorRequest, response: DisplayResponse | null | undefined): boolean {
  if (source === "request") return request.bodyType !== "json" || !request.body.trim();
  if (source === "response") return !response || !response.body.trim();
  return false;
}

function NameField({ label, value, onChange }: { label: string; value: string; onChange(v: string): void }) {
  return (
    <label className="flex flex-col gap-1 text-[10.5px] font-semibold uppercase tracking-wide text-pm-dim">
      {label}
      <input className="pm-input h-7 w-44 py-0 font-mono text-xs normal-case" value={value} onChange={(e) => onChange(e.target.value)} />
    </label>
  );
}

/** The response panel's Model tab: type definitions from the JSON of the request and response. */
export function ModelGeneratorTab({ request, response }: ModelGeneratorTabProps) {
  const m = useModelGenerator(request, response);
  return (
    <div className="flex h-full min-h-0 flex-col gap-3 p-3">
      <div className="flex items-start justify-between gap-3">
        <p className="text-xs leading-5 text-pm-muted">
          Generate type-safe models from JSON in the request body and response — similar to{" "}
          <a
            href={ONLINE_TOOL}
            target="_blank"
            rel="noreferrer"
            className="text-pm-orange underline-offset-2 hover:underline"
            onClick={(e) => {
              e.preventDefault();
              void openExternal(ONLINE_TOOL);
            }}
          >
            quicktype
          </a>
          .
        </p>
        <CopyButton text={m.output} isDisabled={m.generating} />
      </div>
      <div className="flex flex-wrap items-end gap-4">
        <div className="flex flex-col gap-1">
          <span className="text-[10.5px] font-semibold uppercase tracking-wide text-pm-dim">Source</span>
          <div role="group" aria-label="Source" className="flex gap-1.5">
            {modelSources.map((s) => {
              const disabled = sourceDisabled(s.id, request, response);
              return (
                <button
                  key={s.id}
                  type="button"
                  disabled={disabled}
                  aria-pressed={m.source === s.id}
                  className={choiceButtonClass(m.source === s.id)}
                  onClick={() => m.setSource(s.id)}
                >
                  {s.label}
                </button>
              );
            })}
          </div>
        </div>
        {m.source !== "response" ? <NameField label="Request type" value={m.requestTypeName} onChange={m.setRequestTypeName} /> : null}
        {m.source !== "request" ? <NameField label="Response type" value={m.responseTypeName} onChange={m.setResponseTypeName} /> : null}
      </div>
      <div role="group" aria-label="Language" className="flex flex-wrap gap-1.5">
        {modelTargets.map((t) => (
          <button key={t.id} type="button" aria-pressed={m.target === t.id} className={choiceButtonClass(m.target === t.id)} onClick={() => m.setTarget(t.id)}>
            {t.label}
          </button>
        ))}
      </div>
      <div className="relative min-h-[280px] flex-1 overflow-hidden rounded-md border border-pm-border">
        <CodeEditor height="100%" language={modelEditorMode(m.target)} value={m.output} options={{ readOnly: true, ariaLabel: "Generated models", domReadOnly: true }} />
        {m.generating ? (
          <div role="status" className="absolute inset-0 flex items-center justify-center bg-pm-panel/70 text-xs text-pm-muted">
            Generating…
          </div>
        ) : null}
      </div>
    </div>
  );
}
