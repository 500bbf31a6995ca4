// Keeps open tabs in step with the workspace tree: a clean tab takes the service's copy,
// a tab whose item is gone closes (or, holding unsaved edits, becomes a draft), and
// folder, title and example list follow the tree. A dirty tab's request is never replaced.
import type { QueryClient } from "@tanstack/react-query";
import { deepClone, type EditorRequest } from "../../request/editor_request";
import { exampleResponseBaseline } from "../../request/example_response";
import { clearInputHistory } from "../../request/editor/input_history";
import { isSameRequest } from "../../request/same_request";
import { attachRememberedFilePaths, carryOverFilePaths } from "../../request/multipart_files";
import { exampleToEditorRequest, toEditorRequestWithUrlParams } from "../../request/stored_request";
import { hasContent, mergeExample } from "../../service/example_merge";
import { exampleQueryKey } from "../../service/query_keys";
import type { RequestExample, SavedRequest, Workspace } from "../../service/records";
import { findRequest, sameId } from "../tree_helpers";
import { isExampleTab, type RequestTab, TabsStore } from "./tabs_store";

export interface TabSyncOptions {
  requestIds?: unknown[];
  exampleIds?: unknown[];
  fromSocket?: boolean;
  updateResponseBaseline?: boolean;
}

export interface TabSyncDeps {
  /** Drops every input history whose key starts with the prefix. */
  clearInputHistory(prefix: string): void;
}

export const editorInputHistories: TabSyncDeps = { clearInputHistory };

type Patch = Partial<RequestTab>;
type Tree = Workspace | null | undefined;

const fieldsCompared = ["name", "method", "url", "body", "response", "status"] as const;

export function examplesChanged(before: RequestExample[] | null | undefined, after: RequestExample[]): boolean {
  const old = before ?? [];
  if (old.length !== after.length) return true;
  return after.some((example) => {
    const match = old.find((o) => sameId(o.id, example.id));
    if (!match) return true;
    return fieldsCompared.some((key) => JSON.stringify(match[key]) !== JSON.stringify(example[key]));
  });
}

export function exampleWithCachedDetail(
  queryClient: QueryClient,
  requestId: unknown,
  example: RequestExample,
): RequestExample {
  const detail = queryClient.getQueryData<RequestExample>(exampleQueryKey(Number(requestId), Number(example.id)));
  return detail && typeof detail === "object" ? mergeExample(detail, example) : example;
}

export function takeServerCopy(
  tab: RequestTab,
  copy: EditorRequest,
  options: TabSyncOptions,
  patch: Patch,
  deps: TabSyncDeps,
): void {
  if (tab.isDirty || (tab.request && isSameRequest(tab.request, copy))) return;
  patch.request = copy;
  patch.baselineRequest = deepClone(copy);
  patch.isDirty = false;
  patch.requestRevision = (tab.requestRevision ?? 0) + 1;
  if (options.fromSocket) deps.clearInputHistory(`tab:${tab.id}:`);
}

function withLocalFiles(tab: RequestTab, copy: EditorRequest, alwaysRemembered: boolean): EditorRequest {
  const own = tab.request?.bodyFields ?? [];
  if (own.length === 0 && !alwaysRemembered) return copy;
  let rows = own.length > 0 ? carryOverFilePaths(own, copy.bodyFields) : copy.bodyFields;
  rows = attachRememberedFilePaths(tab.requestId, rows);
  return { ...copy, bodyFields: rows };
}

export const exampleTitle = (example: { id: unknown; name?: unknown }) =>
  (typeof example.name === "string" && example.name) || `Example ${Number(example.id)}`;

export function tabPatchFor(
  tab: RequestTab,
  found: { request: SavedRequest; folderId: number },
  options: TabSyncOptions,
  queryClient: QueryClient,
  deps: TabSyncDeps = editorInputHistories,
): Patch | null {
  const { request, folderId } = found;
  const patch: Patch = {};
  const examples = Array.isArray(request.examples) ? request.examples : [];
  if (tab.folderId === undefined || !sameId(tab.folderId, folderId)) patch.folderId = folderId;
  if (examplesChanged(tab.sourceExamples, examples) || (options.fromSocket && isExampleTab(tab))) {
    patch.sourceExamples = examples;
  }
  if (isExampleTab(tab)) {
    const listed = examples.find((e) => sameId(e.id, tab.exampleId));
    if (listed) {
      const merged = exampleWithCachedDetail(queryClient, request.id, listed);
      const copy = withLocalFiles(tab, exampleToEditorRequest(merged, request.method, request.url ?? ""), false);
      takeServerCopy(tab, copy, options, patch, deps);
      if (!tab.isDirty && options.updateResponseBaseline && (hasContent(merged.response) || hasContent(merged.response_info))) {
        patch.baselineExampleResponse = exampleResponseBaseline(merged.response, merged.response_info);
      }
      const title = exampleTitle(merged);
      if (tab.title !== title) patch.title = title;
    }
  } else {
    const copy = withLocalFiles(tab, toEditorRequestWithUrlParams(request), true);
    takeServerCopy(tab, copy, options, patch, deps);
    const name = typeof request.name === "string" ? request.name : "";
    if (tab.title !== name) patch.title = name;
  }
  return Object.keys(patch).length > 0 ? patch : null;
}

/**
 * Examples being moved to another request: the cache shows them under the new request
 * before the service has agreed, so their tabs are left alone until the move ends.
 */
const heldExamples = new Map<number, number>();

export function holdExampleTabs(exampleId: unknown): () => void {
  const id = Number(exampleId);
  heldExamples.set(id, (heldExamples.get(id) ?? 0) + 1);
  let released = false;
  return () => {
    if (released) return;
    released = true;
    const left = (heldExamples.get(id) ?? 1) - 1;
    if (left > 0) heldExamples.set(id, left);
    else heldExamples.delete(id);
  };
}

export const isExampleHeld = (exampleId: unknown) => heldExamples.has(Number(exampleId));

const idSet = (ids: unknown[] | undefined) => (ids ? new Set(ids.map(Number)) : null);

export function reconcileTabs(
  tree: Tree,
  options: TabSyncOptions | null | undefined,
  queryClient: QueryClient,
  deps: TabSyncDeps = editorInputHistories,
): void {
  if (!tree) return;
  const opts = options ?? {};
  const requestFilter = idSet(opts.requestIds);
  const exampleFilter = idSet(opts.exampleIds);
  const projects = new Set((Array.isArray(tree.projects) ? tree.projects : []).map((p) => Number(p.id)));

  const toClose: string[] = [];
  const patches = new Map<string, Patch>();
  for (const tab of TabsStore.getState().tabs) {
    if (tab.requestId === undefined || tab.requestId === null) continue;
    if (tab.projectId !== undefined && tab.projectId !== null && projects.size > 0 && !projects.has(Number(tab.projectId))) continue;
    if (requestFilter && !requestFilter.has(Number(tab.requestId))) continue;
    if (exampleFilter && !(isExampleTab(tab) && exampleFilter.has(Number(tab.exampleId)))) continue;
    if (isExampleTab(tab) && heldExamples.has(Number(tab.exampleId))) continue;
    const found = findRequest(tree, tab.requestId);
    const gone =
      !found || (isExampleTab(tab) && !(found.request.examples ?? []).some((e) => sameId(e.id, tab.exampleId)));
    if (gone) {
      if (tab.isDirty) patches.set(tab.id, draftPatch);
      else toClose.push(tab.id);
      continue;
    }
    const patch = tabPatchFor(tab, found!, opts, queryClient, deps);
    if (patch) patches.set(tab.id, patch);
  }

  for (const id of toClose) TabsStore.getState().closeTab(id);
  if (patches.size === 0) return;
  TabsStore.setState((state) => ({
    tabs: state.tabs.map((t) => (patches.has(t.id) ? { ...t, ...patches.get(t.id) } : t)),
  }));
}

/** What a dirty tab whose request or example disappeared becomes: a draft keeping its content. */
export const draftPatch: Patch = {
  requestId: undefined,
  exampleId: undefined,
  folderId: undefined,
  baselineRequest: undefined,
  isDirty: true,
};

export function reconcileRequestTabs(
  tree: Tree,
  requestId: unknown,
  options: { fromSocket?: boolean },
  queryClient: QueryClient,
  deps?: TabSyncDeps,
): void {
  reconcileTabs(tree, { requestIds: [requestId], fromSocket: options.fromSocket }, queryClient, deps);
}

export function reconcileExampleTabs(
  tree: Tree,
  requestId: unknown,
  exampleId: unknown,
  options: { fromSocket?: boolean; updateResponseBaseline?: boolean },
  queryClient: QueryClient,
  deps?: TabSyncDeps,
): void {
  reconcileTabs(tree, { requestIds: [requestId], exampleIds: [exampleId], ...options }, queryClient, deps);
}
