// Saving a tab into the service and preparing "Save as Example", without React. The
// request tab controller supplies the dependencies and the shown response.

import type { QueryClient } from "@tanstack/react-query";
import type { CachedResponse, ResponseDisplayEntry } from "../../features/response_display/display_entry";
import { isCutBody, responseDisplayKeyOf } from "../../features/response_display/display_entry";
import { errorText } from "../../service/api_client";
import type { Id, RequestExample } from "../../service/records";
import type { TreeSelection } from "../../workspace/tree_helpers";
import { positiveId } from "../../workspace/tree_helpers";
import type { RequestTab, TabSavedOptions } from "../../workspace/tabs/tabs_store";
import type { EditorRequest } from "../editor_request";
import { type DisplayResponse, readResponse, serializeExampleResponse, toExampleResponse, toStoredText } from "../example_response";
import { type ExamplePayload, toExamplePayload } from "../example_payload";
import { toSavedRequestPayload } from "../stored_request";
import { idsBeforeCreate, resolveCreatedRequestId } from "./created_request_id";

export const saveTexts = {
  untitled: "Untitled request",
  exampleSaved: "Example saved",
  requestSaved: "Request saved",
  requestCreated: "Request created",
  invalidExampleTab: "Invalid request id on this example tab. Re-open it from the sidebar.",
  invalidRequestTab: "This tab has an invalid request id. Re-open the request from the sidebar or save as a new request.",
  missingFolder: "Missing folder for this request.",
  createdWithoutId: "Request was created but the server id could not be read. Refresh the workspace and open the request from the tree.",
  noTargetFolder: "This draft has no target folder.",
  saveRequestFirst: "Please save the request first to save an example.",
} as const;

type Mutate<A> = (args: A) => Promise<unknown>;

export type NamePromptTarget = { kind: "example"; requestId: number; payload: ExamplePayload };

export type SaveFlowDeps = {
  tabsState(): { tabs: RequestTab[]; activeTabId: string | null };
  activeExample(): RequestExample | null | undefined;
  shownResponse(): CachedResponse | null;
  getEntry(key: string): ResponseDisplayEntry | undefined;
  workspaceId(): Id | null | undefined;
  queryClient: QueryClient;
  updateRequestM: Mutate<{ folderId: Id; requestId: number } & Record<string, unknown>>;
  createRequestM: Mutate<{ folderId: Id } & Record<string, unknown>>;
  updateExampleM: Mutate<{ requestId: Id; exampleId: Id; name: string } & Record<string, unknown>>;
  setTabSaved(tabId: string, requestId: number, title: string, options?: TabSavedOptions): void;
  setSelection(selection: TreeSelection | null): void;
  setNamePromptTarget(target: NamePromptTarget): void;
  /** Asks whether an example may hold a response whose body was cut for storage. */
  confirmCutResponse(): Promise<boolean>;
  success(text: string): void;
  error(text: string): void;
};

const isExampleTab = (tab: RequestTab) => tab.exampleId !== undefined && tab.exampleId !== null;
const given = (v: unknown) => v !== undefined && v !== null;

/** A body cut for storage is only known once it comes back after a restart. */
export function isCutResponse(response: CachedResponse | null | undefined): boolean {
  return !!response && (response.bodyCut === true || (typeof response.body === "string" && isCutBody(response.body)));
}

export function storedNameOf(request: EditorRequest): string {
  return (request.name ?? "").trim() || saveTexts.untitled;
}

function exampleRecordOf(deps: SaveFlowDeps, tab: RequestTab, isActive: boolean): RequestExample | null {
  const own = tab.sourceExamples?.find((e) => Number(e.id) === Number(tab.exampleId));
  if (own) return own;
  return isActive ? (deps.activeExample() ?? null) : null;
}

async function saveExampleTab(deps: SaveFlowDeps, tab: RequestTab, request: EditorRequest, name: string, isActive: boolean): Promise<boolean> {
  const requestId = positiveId(tab.requestId);
  if (requestId === null) {
    deps.error(saveTexts.invalidExampleTab);
    return false;
  }
  const record = exampleRecordOf(deps, tab, isActive);
  const stored = deps.getEntry(responseDisplayKeyOf(tab))?.response ?? null;
  const toSave = stored ?? (isActive ? deps.shownResponse() : null);
  if (toSave && isCutResponse(toSave) && !(await deps.confirmCutResponse())) return false;

  const payload: ExamplePayload = toExamplePayload({ ...request, name });
  if (toSave) {
    const pair = toExampleResponse(toSave);
    const response = toStoredText(pair.response);
    const info = toStoredText(pair.response_info);
    if (response !== null) payload.response = response;
    if (info !== null) payload.response_info = info;
  }
  if (payload.response === undefined) {
    const kept = toStoredText(record?.response);
    if (kept !== null) payload.response = kept;
  }
  if (payload.response_info === undefined) {
    const kept = toStoredText(record?.response_info);
    if (kept !== null) payload.response_info = kept;
  }
  await deps.updateExampleM({ requestId, exampleId: tab.exampleId as number, name, ...payload });
  deps.success(saveTexts.exampleSaved);
  const fromPayload = payload.response !== undefined || payload.response_info !== undefined ? readResponse(payload.response, payload.response_info) : null;
  const baselineSource = toSave ?? fromPayload;
  deps.setTabSaved(tab.id, requestId, name, { exampleResponseBaseline: baselineSource ? serializeExampleResponse(baselineSource) : null });
  return true;
}

async function saveRequestTab(deps: SaveFlowDeps, tab: RequestTab, request: EditorRequest, name: string): Promise<boolean> {
  const requestId = positiveId(tab.requestId);
  if (requestId === null) {
    deps.error(saveTexts.invalidRequestTab);
    return false;
  }
  if (!given(tab.folderId)) {
    deps.error(saveTexts.missingFolder);
    return false;
  }
  const folderId = tab.folderId as number;
  await deps.updateRequestM({ folderId, requestId, ...toSavedRequestPayload({ ...request, name }) });
  deps.success(saveTexts.requestSaved);
  deps.setTabSaved(tab.id, requestId, name);
  deps.setSelection({ kind: "request", requestId, folderId });
  return true;
}

async function saveDraftTab(deps: SaveFlowDeps, tab: RequestTab, request: EditorRequest, name: string): Promise<boolean> {
  const folderId = tab.folderId as number;
  const workspaceId = deps.workspaceId();
  const idsBefore = idsBeforeCreate(deps.queryClient, workspaceId, folderId);
  const answer = await deps.createRequestM({ folderId, ...toSavedRequestPayload({ ...request, name }) });
  const newId = await resolveCreatedRequestId({ answer, queryClient: deps.queryClient, workspaceId, folderId, name, idsBefore });
  if (newId === null) {
    // The request exists on the service, but this tab is not bound to it: no success
    // message, or the next Save would create a second one.
    deps.error(saveTexts.createdWithoutId);
    return false;
  }
  deps.setTabSaved(tab.id, newId, name);
  // A tab closed meanwhile holds nothing: say "created" only for a tab that now holds it.
  const bound = deps.tabsState().tabs.some((t) => t.id === tab.id && Number(t.requestId) === newId);
  if (!bound) return false;
  deps.success(saveTexts.requestCreated);
  deps.setSelection({ kind: "request", requestId: newId, folderId });
  return true;
}

export function createSaveFlows(deps: SaveFlowDeps) {
  const handleSave = async (givenTab?: RequestTab | null): Promise<boolean> => {
    const { tabs, activeTabId } = deps.tabsState();
    const tab = givenTab ? (tabs.find((t) => t.id === givenTab.id) ?? givenTab) : tabs.find((t) => t.id === activeTabId);
    if (!tab?.request) return false;
    const request = tab.request;
    const name = storedNameOf(request);
    try {
      if (isExampleTab(tab)) return await saveExampleTab(deps, tab, request, name, tab.id === activeTabId);
      if (given(tab.requestId)) return await saveRequestTab(deps, tab, request, name);
      if (given(tab.folderId)) return await saveDraftTab(deps, tab, request, name);
      deps.error(saveTexts.noTargetFolder);
      return false;
    } catch (failure) {
      deps.error(errorText(failure));
      return false;
    }
  };

  const handleSaveAsExample = async (): Promise<void> => {
    const { tabs, activeTabId } = deps.tabsState();
    const tab = tabs.find((t) => t.id === activeTabId);
    const response = deps.shownResponse();
    const requestId = positiveId(tab?.requestId);
    if (!response || !tab || requestId === null || !tab.request) {
      deps.error(saveTexts.saveRequestFirst);
      return;
    }
    // The shown copy is the body as received, unless it came back cut after a restart.
    if (isCutResponse(response) && !(await deps.confirmCutResponse())) return;
    const { bodyCut: _cut, ...plain } = response;
    deps.setNamePromptTarget({ kind: "example", requestId, payload: toExamplePayload(tab.request, plain as DisplayResponse) });
  };

  return { handleSave, handleSaveAsExample };
}
