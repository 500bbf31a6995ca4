import { memo, useEffect, useRef, useState } from "react";
import type { DisplayResponse } from "../example_response";
import type { EditorRequest } from "../editor_request";
import { clearEditorSelection } from "./clear_editor_selection";
import { ExampleStatusBar } from "./ExampleStatusBar";
import { LargeRowsView } from "./LargeTextView";
import { ResponseBodyEditor } from "./ResponseBodyEditor";
import { ResponseErrorCard } from "./ResponseErrorCard";
import { ResponseHeadersList } from "./ResponseHeadersList";
import { ResponseMeta } from "./ResponseMeta";
import { isSidePlacement, type ResponsePlacement } from "./response_placement";
import { ResponsePreview } from "./ResponsePreview";
import { CancelledLayer, IdleHint, LoadingLayer } from "./ResponseStateLayers";
import { panelPhase, type ResponseTab } from "./response_view";
import { useElapsedTime } from "./useElapsedTime";
import { useResponseBodyText } from "./useResponseBodyText";
import { ResponseModelTab } from "./ResponseModelTab";
import "./response_panel.css";

export type ResponsePanelProps = {
  request: EditorRequest;
  response?: (DisplayResponse & { bodyCut?: boolean }) | null;
  errorMessage?: string | null;
  failedRequest?: { method: string; url: string } | null;
  isSending?: boolean;
  cancelled?: boolean;
  theme?: "light" | "dark";
  placement?: ResponsePlacement;
  canSaveAsExample?: boolean;
  isSavingExample?: boolean;
  onSaveAsExample?: () => void;
  isExample?: boolean;
  onExampleResponseChange?: (patch: Partial<DisplayResponse>) => void;
  isLoadingExample?: boolean;
  exampleContentKey?: string;
  onModelTabActiveChange?: (active: boolean) => void;
};

const CUT_NOTICE = "This is the shortened copy kept for today: the body was cut for storage. Send the request again to see all of it.";

function ResponsePanelInner(props: ResponsePanelProps) {
  const { response = null, errorMessage = null, failedRequest = null, isSending = false, cancelled = false } = props;
  const { theme = "dark", placement = "bottom", isLoadingExample = false, onExampleResponseChange } = props;
  const [tab, setTab] = useState<ResponseTab>("body");
  const side = isSidePlacement(placement);
  const exampleEdit = !!props.isExample && !!onExampleResponseChange;
  const phase = panelPhase({ hasResponse: !!response, errorMessage, isSending, cancelled, isLoadingExample });
  const elapsed = useElapsedTime(isSending && !response);
  const body = useResponseBodyText(response?.body ?? "", response?.contentType ?? "", exampleEdit);
  const hasError = errorMessage !== null && errorMessage !== undefined;

  const onModelTab = useRef(props.onModelTabActiveChange);
  onModelTab.current = props.onModelTabActiveChange;
  useEffect(() => {
    if (tab === "model") clearEditorSelection();
    onModelTab.current?.(tab === "model");
  }, [tab]);

  const tabs: [ResponseTab, string][] = response
    ? [["body", "Response"], ["preview", "Preview"], ["headers", `Headers (${Object.keys(response.headers ?? {}).length})`], ["raw", "Raw"], ["model", "Model"]]
    : [];
  const showTitle = !response && (phase === "idle" || phase === "loading" || hasError);
  const editorKey = (mode: string) => (exampleEdit ? `${mode}:${props.exampleContentKey ?? ""}` : mode);
  const onEdit = (text: string) => onExampleResponseChange?.({ body: text });

  return (
    <section aria-label="Response" className="pm-response-panel flex h-full min-h-0 flex-col bg-pm-panel">
      <header className={`flex h-11 shrink-0 items-center border-b border-pm-border ${side ? "gap-1 px-2" : "gap-3 px-3"}`}>
        {showTitle ? <h2 className="text-sm font-semibold text-pm-text">Response</h2> : null}
        {tabs.length > 0 ? (
          <div role="tablist" aria-label="Response views" className={`flex h-full items-stretch ${side ? "pm-tab-row--equal min-w-0 flex-1" : ""}`}>
            {tabs.map(([id, label]) => (
              <button
                key={id}
                type="button"
                role="tab"
                aria-selected={tab === id}
                data-active={tab === id}
                className={`pm-tab-btn ${side ? "px-1.5" : ""}`}
                onClick={() => setTab(id)}
              >
                {label}
              </button>
            ))}
          </div>
        ) : null}
        <div className="ml-auto flex shrink-0 items-center gap-2">
          {response && !exampleEdit ? (
            <ResponseMeta status={response.status} statusText={response.statusText} timeMs={response.timeMs} sizeBytes={response.sizeBytes} compact={side} />
          ) : null}
          {cancelled && !response ? <span className="rounded bg-pm-bg-3 px-1.5 py-0.5 text-[10px] font-semibold text-pm-muted">Cancelled</span> : null}
          {hasError && !response && !cancelled ? (
            <span className="rounded bg-danger/15 px-1.5 py-0.5 text-[10px] font-semibold text-danger">Error</span>
          ) : null}
          {props.canSaveAsExample && response && props.onSaveAsExample ? (
            <button
              type="button"
              onClick={props.onSaveAsExample}
              disabled={props.isSavingExample}
              aria-busy={props.isSavingExample || undefined}
              className="rounded-md bg-primary px-2.5 py-1 text-xs font-semibold text-white disabled:opacity-60"
            >
              {props.isSavingExample ? "Saving…" : side ? "Example" : "Save as Example"}
            </button>
          ) : null}
        </div>
      </header>
      {response && exampleEdit ? (
        <ExampleStatusBar status={response.status} statusText={response.statusText} onChange={(change) => onExampleResponseChange?.(change)} />
      ) : null}
      <div className="relative min-h-0 flex-1">
        {phase === "idle" && tab !== "model" ? <IdleHint /> : null}
        {isLoadingExample && !response ? <LoadingLayer /> : null}
        {isSending && !response && !isLoadingExample ? <LoadingLayer elapsedMs={elapsed} /> : null}
        {cancelled && !response ? <CancelledLayer /> : null}
        {hasError && !response && !cancelled && failedRequest ? (
          <div className="absolute inset-0 z-10 flex items-center justify-center overflow-auto bg-pm-panel p-4">
            <ResponseErrorCard message={errorMessage ?? ""} failedRequest={failedRequest} compact={side} />
          </div>
        ) : null}
        {tab === "body" && phase === "content" ? (
          body ? (
            "lines" in body ? (
              <LargeRowsView key="json-lines" rows={body.lines} label="Response body" />
            ) : body.text === "" ? (
              <p className="p-4 font-mono text-xs text-pm-dim">Empty response body.</p>
            ) : (
              <ResponseBodyEditor
                key={editorKey(body.isJson ? "json" : "plaintext")}
                label="Response body"
                text={body.text}
                language={body.isJson ? "json" : "plaintext"}
                editable={exampleEdit}
                onEdit={onEdit}
              />
            )
          ) : (
            <LoadingLayer />
          )
        ) : null}
        {tab === "preview" && response ? <ResponsePreview body={response.body ?? ""} theme={theme} /> : null}
        {tab === "headers" && response ? <ResponseHeadersList headers={response.headers ?? {}} /> : null}
        {tab === "raw" && phase === "content" ? (
          <div className="flex h-full flex-col">
            {response?.bodyCut ? (
              <p role="note" className="shrink-0 border-b border-pm-border bg-pm-bg-2 px-3 py-1.5 text-xs text-pm-warning">
                {CUT_NOTICE}
              </p>
            ) : null}
            <div className="min-h-0 flex-1">
              <ResponseBodyEditor key={editorKey("raw")} label="Raw response body" text={response?.body ?? ""} language="plaintext" editable={exampleEdit} onEdit={onEdit} />
            </div>
          </div>
        ) : null}
        {tab === "model" ? <ResponseModelTab key={props.request.id} request={props.request} response={response} /> : null}
      </div>
    </section>
  );
}

export const ResponsePanel = memo(ResponsePanelInner);
