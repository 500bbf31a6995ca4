// A page that exists only in builds of mode "test": two request tabs, a URL field, Send
// and Cancel, and the response panel in its split, so end-to-end tests can drive the
// send flow before the workspace screen hosts it.
import { useEffect, useRef } from "react";
import { queryClient } from "../../../service/query_client";
import { useAppTheme } from "../../../shell/ThemeProvider";
import { TabsStore, useTabsStore } from "../../../workspace/tabs/tabs_store";
import { newEditorRequest } from "../../editor_request";
import { syncParamsWithUrl } from "../../request_url";
import { ResponsePanel } from "../../response/ResponsePanel";
import { SplitPane } from "../../response/SplitPane";
import { useRequestEditor } from "../useRequestEditor";

const noMutation = { mutateAsync: () => Promise.reject(new Error("Not available on this page")) };

function seedTabs() {
  if (TabsStore.getState().tabs.length > 0) return;
  for (const [id, requestId, title] of [["tab-a", 101, "Request A"], ["tab-b", 102, "Request B"]] as const) {
    TabsStore.getState().addTab({ id, requestId, title, request: { ...newEditorRequest(title), url: "" } });
  }
  TabsStore.getState().setActiveTab("tab-a");
}
seedTabs();

export default function SendTestPage() {
  const tabs = useTabsStore((s) => s.tabs);
  const activeTabId = useTabsStore((s) => s.activeTabId);
  const activeTab = tabs.find((t) => t.id === activeTabId) ?? null;
  const selectionKindRef = useRef<string | null>(null);
  const envSaveShortcutRef = useRef<(() => unknown) | null>(null);
  const { resolvedTheme } = useAppTheme();
  const editor = useRequestEditor({
    activeId: 1,
    queryClient,
    activeTab,
    activeTabId,
    activeTabForCurrentProject: activeTab,
    editorRequest: activeTab?.request ?? null,
    activeExample: null,
    selectionKindRef,
    setSelection: () => {},
    setNamePromptTarget: () => {},
    envs: [],
    environmentsOpen: false,
    environmentsTabActive: false,
    envSaveShortcutRef,
    updateRequestM: noMutation,
    createRequestM: noMutation,
    updateExampleM: noMutation,
    setTabSaved: TabsStore.getState().setTabSaved,
    updateTabRequest: TabsStore.getState().updateTabRequest,
    tabs,
  });
  useEffect(() => {
    document.title = "Send test";
  }, []);
  const request = activeTab?.request;
  const config = editor.responsePanelConfig;
  return (
    <main className="app-shell flex h-dvh flex-col bg-pm-bg text-pm-text">
      <div role="tablist" aria-label="Open tabs" className="flex border-b border-pm-border">
        {tabs.map((t) => (
          <button key={t.id} type="button" role="tab" aria-selected={t.id === activeTabId} data-active={t.id === activeTabId} className="pm-tab-btn" onClick={() => TabsStore.getState().setActiveTab(t.id)}>
            {t.title}
          </button>
        ))}
      </div>
      {request ? (
        <div className="flex items-center gap-2 border-b border-pm-border p-2">
          <input
            aria-label="URL"
            className="pm-input min-w-0 flex-1 rounded border border-pm-border px-2 py-1 font-mono text-sm"
            value={request.url}
            onChange={(e) => editor.handleEditorChange({ url: e.target.value, params: syncParamsWithUrl(e.target.value, request.params) })}
          />
          {editor.isCurrentTabSending ? (
            <button type="button" className="rounded bg-pm-bg-3 px-3 py-1 text-sm" onClick={editor.handleCancelSend}>
              Cancel
            </button>
          ) : (
            <button type="button" className="rounded bg-primary px-3 py-1 text-sm font-semibold text-white" onClick={() => void editor.handleSend()}>
              Send
            </button>
          )}
        </div>
      ) : null}
      <div className="min-h-0 flex-1">
        <SplitPane
          direction={config.direction}
          size={editor.responsePanelSize}
          minSize={config.minSize}
          maxSize={config.maxSize}
          onSizeChange={editor.setResponsePanelSize}
          editor={<div className="p-3 text-xs text-pm-muted">Request editor</div>}
          response={
            request ? (
              <ResponsePanel
                key={`${activeTab?.id}:${activeTab?.requestId ?? ""}`}
                request={request}
                response={editor.response}
                errorMessage={editor.errorMessage}
                failedRequest={editor.failedRequest}
                isSending={editor.isCurrentTabSending}
                cancelled={editor.cancelled}
                theme={resolvedTheme}
                placement={editor.responsePlacement}
                onModelTabActiveChange={editor.setResponseModelTabActive}
              />
            ) : null
          }
        />
      </div>
    </main>
  );
}
