// The Body sub-tab: the body kind, a JSON body in the code editor with "Convert to JSON"
// and "Beautify", or the rows of a form body.
import { useMemo, useRef, useState } from "react";
import type { Monaco } from "@monaco-editor/react";
import type { editor as MonacoEditor } from "monaco-editor";
import type { EditorRequest } from "../editor_request";
import { beautifyBody, bodyKinds, convertToJson, switchBodyType } from "./body_kinds";
import { BodyFieldsTable } from "./BodyFieldsTable";
import { CodeEditor, type EditorShortcuts } from "./CodeEditor";

type BodyTabProps = {
  request: EditorRequest;
  requestId?: string | number | null;
  onChange: (patch: Partial<EditorRequest>) => void;
  onSend?: () => void;
  editorSyncKey?: number;
};

const CONVERT_FAILED = "Could not convert — check syntax";
const toolButton = "h-7 rounded px-2.5 text-[11px] font-medium text-pm-muted hover:bg-pm-bg-3 hover:text-pm-text";

export function BodyTab({ request, requestId, onChange, onSend, editorSyncKey = 0 }: BodyTabProps) {
  const [convertError, setConvertError] = useState<string | null>(null);
  const editorRef = useRef<MonacoEditor.IStandaloneCodeEditor | null>(null);
  const kind = request.bodyType ?? "none";

  const beautify = (text: string) => {
    const pretty = beautifyBody(text);
    if (pretty !== null) onChange({ body: pretty });
  };
  const convert = () => {
    const converted = convertToJson(request.body ?? "");
    if (converted === null) return setConvertError(CONVERT_FAILED);
    setConvertError(null);
    onChange({ body: converted });
  };

  // The editor keeps one shortcut object; it reads the latest handlers and text through refs.
  const latest = useRef({ onSend, beautify });
  latest.current = { onSend, beautify };
  const shortcuts = useMemo<EditorShortcuts>(
    () => ({
      onSend: () => latest.current.onSend?.(),
      onFormat: () => latest.current.beautify(editorRef.current?.getValue() ?? ""),
    }),
    [],
  );
  const options = useMemo(() => ({ ariaLabel: "Request body" }), []);

  return (
    <div className="flex h-full min-h-0 flex-col gap-2 p-3">
      <div className="flex flex-wrap items-center gap-1">
        <div role="radiogroup" aria-label="Body type" className="flex flex-wrap items-center gap-1">
          {bodyKinds.map((k) => (
            <button
              key={k.id}
              type="button"
              role="radio"
              aria-checked={kind === k.id}
              data-active={kind === k.id ? "true" : undefined}
              className={`${toolButton} data-[active=true]:bg-primary-50 data-[active=true]:text-pm-orange`}
              onClick={() => onChange(switchBodyType(request, k.id))}
            >
              {k.label}
            </button>
          ))}
        </div>
        {kind === "json" && (
          <>
            <span className="flex-1" />
            {convertError && <span className="text-[11px] text-danger">{convertError}</span>}
            <button type="button" className={toolButton} title="Quote string values, keep numbers" onClick={convert}>
              Convert to JSON
            </button>
            <button type="button" className={toolButton} title="Shift+Alt+F" onClick={() => beautify(request.body ?? "")}>
              Beautify
            </button>
          </>
        )}
      </div>
      {kind === "none" && (
        <div className="rounded border border-dashed border-pm-border p-4 text-center text-xs text-pm-muted">
          This request does not have a body.
        </div>
      )}
      {(kind === "multipart" || kind === "form_urlencoded") && (
        <>
          <p className="text-[11px] text-pm-muted">Field descriptions are documentation only and are not sent with the request.</p>
          <BodyFieldsTable
            key={`${editorSyncKey}:${kind}`}
            rows={request.bodyFields ?? []}
            onChange={(bodyFields) => onChange({ bodyFields })}
            showTypeColumn={kind === "multipart"}
            requestId={requestId}
          />
        </>
      )}
      {kind === "json" && (
        <div className="min-h-[260px] flex-1 overflow-hidden rounded border border-pm-border">
          <CodeEditor
            key={`${editorSyncKey}:${kind}`}
            language="json"
            height="100%"
            value={request.body ?? ""}
            options={options}
            editorShortcuts={shortcuts}
            onChange={(text) => onChange({ body: text ?? "" })}
            onMount={(editor: MonacoEditor.IStandaloneCodeEditor, _monaco: Monaco) => {
              editorRef.current = editor;
            }}
          />
        </div>
      )}
    </div>
  );
}
