import { Save, Send } from "lucide-react";
import type { EditorRequest } from "../editor_request";
import { syncParamsWithUrl } from "../request_url";
import { CutResponseConfirm } from "../save/CutResponseConfirm";
import { MethodMenu } from "./MethodMenu";
import { canSend, urlEnterAction } from "./request_bar_rules";
import { VariableInput } from "./VariableInput";

export type RequestBarProps = {
  request: EditorRequest;
  isSending: boolean;
  isSaving: boolean;
  dirty: boolean;
  isExample: boolean;
  urlHistoryKey?: string;
  onChange(patch: Partial<EditorRequest>): void;
  onSend(): void;
  onCancel?(): void;
  onSave(): unknown;
};

/** Name, method, URL, Send or Cancel, and Save of the active tab. */
export function RequestBar({ request, isSending, isSaving, dirty, isExample, urlHistoryKey, onChange, onSend, onCancel, onSave }: RequestBarProps) {
  const onEnter = () => {
    const action = urlEnterAction({ isSaving, isExample, dirty, url: request.url });
    if (action === "save") void onSave();
    else if (action === "send") onSend();
  };

  return (
    <div className="flex shrink-0 flex-col gap-2 border-b border-pm-border bg-pm-panel px-4 py-3">
      <div className="flex min-w-0 items-center gap-2">
        {/* The field is as wide as its text, so the badge follows the name. */}
        <span className="relative inline-grid min-w-[4ch] max-w-full text-sm font-semibold">
          <span aria-hidden className="invisible col-start-1 row-start-1 whitespace-pre px-px">
            {request.name || " "}
          </span>
          <input
            aria-label="Request name"
            size={1}
            className="col-start-1 row-start-1 w-full min-w-0 bg-transparent text-pm-text outline-none"
            value={request.name}
            onChange={(e) => onChange({ name: e.target.value })}
          />
        </span>
        {dirty ? (
          <span title="Unsaved changes" className="shrink-0 rounded-full bg-primary-50 px-2 py-0.5 text-[10px] font-semibold uppercase text-pm-orange">
            unsaved
          </span>
        ) : null}
      </div>
      <div className="flex items-stretch gap-2">
        <div className="pm-url-bar flex min-w-0 flex-1 items-stretch overflow-hidden rounded-md border border-pm-border bg-pm-input focus-within:border-pm-orange">
          <MethodMenu method={request.method} onChange={(method) => onChange({ method })} />
          <VariableInput
            aria-label="URL"
            className="h-auto min-h-9 flex-1 rounded-none border-0! bg-transparent!"
            inputClassName="text-[13px]"
            value={request.url}
            placeholder="Enter URL or paste text"
            historyKey={urlHistoryKey}
            onChange={(url) => onChange({ url, params: syncParamsWithUrl(url, request.params) })}
            onEnter={onEnter}
          />
          {isExample ? (
            <span className="flex items-center px-3 text-[10.5px] font-bold tracking-wider text-pm-orange">EXAMPLE</span>
          ) : null}
        </div>
        {!isExample ? (
          isSending ? (
            <button type="button" className="pm-bar-btn pm-bar-btn--secondary" disabled={!onCancel} onClick={() => onCancel?.()}>
              Cancel
            </button>
          ) : (
            <button type="button" className="pm-bar-btn pm-bar-btn--primary inline-flex items-center gap-1.5" disabled={!canSend(request.url)} onClick={onSend}>
              <Send size={14} aria-hidden />
              Send
            </button>
          )
        ) : null}
        <button
          type="button"
          className="pm-bar-btn pm-bar-btn--secondary inline-flex items-center gap-1.5"
          disabled={isSaving || !dirty}
          onClick={() => void onSave()}
        >
          {isSaving ? null : <Save size={14} aria-hidden />}
          {isSaving ? "Saving" : "Save"}
        </button>
      </div>
      <CutResponseConfirm />
    </div>
  );
}
