// An active example tab shows a stub until the full example is fetched; then the fetched
// copy, merged with the tree's, goes into the cached tree and into the clean tab.
import type { QueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import { isSameRequest } from "../../request/same_request";
import { exampleToEditorRequest } from "../../request/stored_request";
import { upsertCachedExample } from "../../service/cache_updaters";
import { mergeExample } from "../../service/example_merge";
import { normaliseExample } from "../../service/normalisers";
import type { RequestExample, Workspace } from "../../service/records";
import { findRequest, sameId } from "../tree_helpers";
import { isExampleHeld } from "./tab_reconciliation";
import { isExampleTab, type RequestTab, TabsStore } from "./tabs_store";

type Id = number | string;
const given = (v: unknown) => v !== undefined && v !== null && v !== "";

export function useExampleDetailSync({
  detail,
  activeTab,
  activeId,
  tree,
  queryClient,
}: {
  detail: RequestExample | undefined;
  activeTab: RequestTab | null;
  activeId: Id | null | undefined;
  tree: Workspace | null | undefined;
  queryClient: QueryClient;
}): void {
  useEffect(() => {
    const tab = TabsStore.getState().tabs.find((t) => t.id === activeTab?.id);
    if (!detail || !tab || !isExampleTab(tab) || !given(tab.requestId) || !tree || !given(activeId)) return;
    const found = findRequest(tree, tab.requestId);
    if (!found || tab.isDirty || isExampleHeld(tab.exampleId)) return;
    const listed = (found.request.examples ?? []).find((e) => sameId(e.id, tab.exampleId));
    const fetched = normaliseExample(detail);
    const merged: RequestExample = listed ? mergeExample(fetched, listed) : fetched;
    upsertCachedExample(queryClient, activeId!, found.request.id, merged);
    const request = exampleToEditorRequest(merged, found.request.method, found.request.url ?? "");
    if (tab.request && isSameRequest(tab.request, request)) return;
    const s = TabsStore.getState();
    s.replaceTabRequest(tab.id, request);
    const examples = found.request.examples ?? [];
    const at = examples.findIndex((e) => sameId(e.id, merged.id));
    s.setTabSourceExamples(tab.id, at < 0 ? [...examples, merged] : examples.map((e, i) => (i === at ? merged : e)));
  }, [detail, activeTab?.id, activeTab?.requestId, activeTab?.exampleId, activeId, tree, queryClient]);

}
