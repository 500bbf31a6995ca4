import { useEffect, useState } from "react";
import { CodeSnippetsTab } from "../code/CodeSnippetsTab";
import type { EditorRequest, EditorSubTab } from "../editor_request";
import { clearEditorSelection as clearSelection } from "../response/clear_editor_selection";
import { AuthorizationTab } from "./AuthorizationTab";
import { BodyTab } from "./BodyTab";
import { HeadersTab } from "./HeadersTab";
import { ParamsTab } from "./ParamsTab";
import { RequestSubTabs } from "./RequestSubTabs";

export type RequestEditorProps = {
  request: EditorRequest;
  requestId?: number | null;
  clearEditorSelection?: boolean;
  equalWidthTabs?: boolean;
  inputHistoryKeyPrefix?: string;
  editorSyncKey?: number;
  editorSubTab?: EditorSubTab;
  onEditorSubTabChange?(tab: EditorSubTab): void;
  onChange(patch: Partial<EditorRequest>): void;
  onSend?(): void;
};

/** The five sub-tabs of one tab's request, below the request bar. */
export function RequestEditor(props: RequestEditorProps) {
  const { request, editorSubTab, onEditorSubTabChange, onChange, inputHistoryKeyPrefix } = props;
  const syncKey = props.editorSyncKey ?? 0;
  const [localTab, setLocalTab] = useState<EditorSubTab>("params");
  const active = editorSubTab ?? localTab;

  useEffect(() => {
    if (props.clearEditorSelection) clearSelection();
  }, [props.clearEditorSelection]);

  return (
    <div className="flex h-full min-h-0 flex-col bg-pm-panel">
      <RequestSubTabs
        request={request}
        active={active}
        equalWidthTabs={props.equalWidthTabs}
        onSelect={(tab) => (onEditorSubTabChange ? onEditorSubTabChange(tab) : setLocalTab(tab))}
      />
      <div role="tabpanel" id="request-subtab-panel" aria-labelledby={`request-subtab-${active}`} className="min-h-0 flex-1 overflow-auto">
        {active === "params" ? <ParamsTab key={syncKey} request={request} inputHistoryKeyPrefix={inputHistoryKeyPrefix} onChange={onChange} /> : null}
        {active === "auth" ? <AuthorizationTab key={syncKey} request={request} onChange={onChange} /> : null}
        {active === "headers" ? <HeadersTab key={syncKey} request={request} inputHistoryKeyPrefix={inputHistoryKeyPrefix} onChange={onChange} /> : null}
        {active === "body" ? (
          <BodyTab editorSyncKey={syncKey} request={request} requestId={props.requestId ?? undefined} onChange={onChange} onSend={props.onSend} />
        ) : null}
        {active === "code" ? <CodeSnippetsTab key={syncKey} request={request} /> : null}
      </div>
    </div>
  );
}
