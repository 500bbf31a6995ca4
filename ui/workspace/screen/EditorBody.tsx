// The request bar, the editor and the response panel of the active tab.
import type { RequestExample } from "../../service/records";
import { readResponse } from "../../request/example_response";
import { RequestBar } from "../../request/editor/RequestBar";
import { RequestEditor } from "../../request/editor/RequestEditor";
import { ResponsePanel } from "../../request/response/ResponsePanel";
import { SplitPane } from "../../request/response/SplitPane";
import { isSidePlacement } from "../../request/response/response_placement";
import type { useRequestEditor } from "../../request/send/useRequestEditor";
import type { WorkspaceController } from "../workspace_controller";
import type { TabController } from "../tabs/useTabController";
import { isExampleTab, type RequestTab } from "../tabs/tabs_store";

export type EditorBodyProps = {
  tab: RequestTab;
  controller: WorkspaceController;
  tabs: TabController;
  editor: ReturnType<typeof useRequestEditor>;
  activeExample: RequestExample | null;
};

export function EditorBody({ tab, controller, tabs, editor, activeExample }: EditorBodyProps) {
  const request = tab.request!;
  const revision = tab.requestRevision ?? 0;
  const example = isExampleTab(tab);
  const stored = example && activeExample ? readResponse(activeExample.response, activeExample.response_info) : null;
  const response = editor.response ?? (stored && (activeExample?.response || activeExample?.response_info) ? stored : null);
  const isSaving = controller.updateRequestM.isPending || controller.createRequestM.isPending || controller.updateExampleM.isPending;
  const config = editor.responsePanelConfig;
  const contentKey = `${tab.id}|${tab.exampleId ?? ""}|${tab.requestId ?? ""}`;
  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div data-tour="request-bar">
        <RequestBar
          key={`${tab.id}:v${revision}`}
          dirty={editor.dirty}
          isExample={example}
          isSaving={isSaving}
          isSending={editor.isCurrentTabSending}
          request={request}
          urlHistoryKey={`tab:${tab.id}:v${revision}:url`}
          onChange={editor.handleEditorChange}
          onCancel={editor.handleCancelSend}
          onSave={() => editor.handleSave()}
          onSend={() => void editor.handleSend()}
        />
      </div>
      <div className="min-h-0 flex-1">
        <SplitPane
          direction={config.direction}
          minSize={config.minSize}
          maxSize={config.maxSize}
          size={editor.responsePanelSize}
          onSizeChange={editor.setResponsePanelSize}
          responseFirst={false}
          editor={
            <RequestEditor
              key={`${tab.id}:v${revision}`}
              clearEditorSelection={editor.responseModelTabActive}
              editorSubTab={tab.editorSubTab ?? "params"}
              equalWidthTabs={isSidePlacement(editor.responsePlacement)}
              inputHistoryKeyPrefix={`tab:${tab.id}:v${revision}`}
              editorSyncKey={revision}
              request={request}
              requestId={tab.requestId ?? null}
              onChange={editor.handleEditorChange}
              onSend={() => void editor.handleSend()}
              onEditorSubTabChange={(sub) => tabs.setTabEditorSubTab(tab.id, sub)}
            />
          }
          response={
            <ResponsePanel
              key={contentKey}
              request={request}
              cancelled={editor.cancelled}
              errorMessage={editor.errorMessage}
              failedRequest={editor.failedRequest}
              canSaveAsExample={!!editor.response && !example && tab.requestId !== undefined && tab.requestId !== null}
              isExample={example}
              isLoadingExample={example && tabs.exampleDetailQuery?.isLoading === true && !tabs.exampleDetailQuery?.data}
              exampleContentKey={String(tab.exampleId ?? tab.id)}
              isSavingExample={controller.createExampleM.isPending}
              isSending={editor.isCurrentTabSending}
              placement={editor.responsePlacement}
              response={response}
              theme={controller.resolvedTheme}
              onExampleResponseChange={example ? editor.handleExampleResponseChange : undefined}
              onModelTabActiveChange={editor.setResponseModelTabActive}
              onSaveAsExample={() => void editor.handleSaveAsExample()}
            />
          }
        />
      </div>
    </div>
  );
}
