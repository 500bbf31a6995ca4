// A page that exists only in builds of mode "test": the request bar, the request editor
// and the Model tab over one sample request, so end-to-end tests can see and drive them
// before the workspace screen hosts them. "?tab=" picks the sub-tab.
import { useEffect, useState } from "react";
import { ModelGeneratorTab } from "../../code/ModelGeneratorTab";
import { type EditorRequest, type EditorSubTab, editorSubTabs, newEditorRequest } from "../../editor_request";
import type { DisplayResponse } from "../../example_response";
import { VariablesProvider } from "../../variables/VariablesProvider";
import { RequestBar } from "../RequestBar";
import { RequestEditor } from "../RequestEditor";

const variables = [
  { id: 1, name: "host", value: "api.example.com" },
  { id: 2, name: "token", value: "" },
];

const row = (key: string, value: string, enabled = true, comment = "") => ({ id: key, key, value, enabled, comment });

const sample: EditorRequest = {
  ...newEditorRequest("Create user"),
  method: "POST",
  url: "{{host}}/users?page=2",
  params: [row("page", "2", true, "Page of the list"), row("debug", "1", false)],
  headers: [row("Content-Type", "application/json"), row("X-Trace", "{{missing}}")],
  bodyType: "json",
  body: '{\n  "name": "Ada",\n  "tags": ["admin"]\n}',
  authType: "bearer",
  authToken: "{{token}}",
};

const response: DisplayResponse = {
  status: 201,
  statusText: "Created",
  ok: true,
  timeMs: 42,
  sizeBytes: 40,
  headers: { "content-type": "application/json" },
  body: '{"data":{"id":7,"name":"Ada","active":true}}',
  contentType: "application/json",
};

function initialTab(): EditorSubTab {
  const asked = new URLSearchParams(window.location.search).get("tab");
  return editorSubTabs.find((t) => t === asked) ?? "params";
}

export default function EditorTestPage() {
  const [request, setRequest] = useState(sample);
  const [subTab, setSubTab] = useState<EditorSubTab>(initialTab);
  const [saves, setSaves] = useState(0);
  const dirty = request !== sample;
  useEffect(() => {
    document.title = "Editor test";
  }, []);
  const onChange = (patch: Partial<EditorRequest>) => setRequest((r) => ({ ...r, ...patch }));
  return (
    <VariablesProvider environments={variables} projectId={1}>
      <main className="app-shell flex h-dvh flex-col bg-pm-bg text-pm-text" data-saves={saves}>
        <RequestBar request={request} isSending={false} isSaving={false} dirty={dirty} isExample={false} onChange={onChange} onSend={() => {}} onSave={() => setSaves((n) => n + 1)} />
        <div className="flex min-h-0 flex-1">
          <div className="min-w-0 flex-1 border-r border-pm-border">
            <RequestEditor request={request} editorSubTab={subTab} onEditorSubTabChange={setSubTab} inputHistoryKeyPrefix="tab:test:v0" onChange={onChange} />
          </div>
          <section aria-label="Model" className="flex w-[44%] min-w-0 flex-col bg-pm-panel">
            <ModelGeneratorTab request={request} response={response} />
          </section>
        </div>
      </main>
    </VariablesProvider>
  );
}
