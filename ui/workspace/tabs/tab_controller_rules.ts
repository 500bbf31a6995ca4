// Decisions of the tab controller, without React: the current project, which tab the
// editor shows, whether a selection still exists, and the tabs opened from the tree.
import { exampleResponseBaseline } from "../../request/example_response";
import { exampleStubEditorRequest, exampleToEditorRequest, toEditorRequest } from "../../request/stored_request";
import type { RequestExample, SavedRequest, Workspace } from "../../service/records";
import { findProject, findRequest, folderParent, projectIdOfFolder, sameId, type TreeSelection } from "../tree_helpers";
import { exampleTitle } from "./tab_reconciliation";
import { isExampleTab, type NewTab, type RequestTab } from "./tabs_store";

type Tree = Workspace | null | undefined;
const given = (v: unknown) => v !== undefined && v !== null && v !== "";

/** The project a selection belongs to. */
export function projectOfSelection(tree: Tree, selection: TreeSelection | null | undefined): number | null {
  if (!tree || !selection) return null;
  if (selection.kind === "project") return Number(selection.projectId);
  return projectIdOfFolder(tree, selection.folderId);
}

/** The project whose variables the editors use and whose tabs the store holds. */
export function currentProjectFor(
  tree: Tree,
  selection: TreeSelection | null | undefined,
  activeTab: RequestTab | null | undefined,
): number | null {
  if (!tree) return null;
  if (selection) return projectOfSelection(tree, selection);
  if (activeTab && given(activeTab.folderId)) return projectIdOfFolder(tree, activeTab.folderId);
  return null;
}

export function projectOfTabIn(tree: Tree, tab: RequestTab): number | null {
  if (given(tab.projectId)) return Number(tab.projectId);
  if (given(tab.folderId) && tree) return projectIdOfFolder(tree, tab.folderId);
  return null;
}

/** The active tab when it belongs to the current project (or no project is current). */
export function activeTabForProject(
  tree: Tree,
  currentProject: number | null,
  activeTab: RequestTab | null | undefined,
): RequestTab | null {
  if (!activeTab) return null;
  if (!tree || currentProject === null) return activeTab;
  const project = projectOfTabIn(tree, activeTab);
  return project === null || sameId(project, currentProject) ? activeTab : null;
}

/** Whether the selected item is still in the tree. */
export function selectionExists(tree: Workspace, selection: TreeSelection): boolean {
  switch (selection.kind) {
    case "project":
      return findProject(tree, selection.projectId) !== null;
    case "folder":
      return folderParent(tree, selection.folderId) !== null;
    case "request":
      return findRequest(tree, selection.requestId) !== null;
    case "example": {
      const found = findRequest(tree, selection.requestId);
      return !!found && (found.request.examples ?? []).some((e) => sameId(e.id, selection.exampleId));
    }
  }
}

/** The tree item of a tab, as a selection; none for drafts and tabs without a folder. */
export function selectionOfTab(tab: RequestTab | null | undefined): TreeSelection | null {
  if (!tab || !given(tab.requestId) || !given(tab.folderId)) return null;
  if (isExampleTab(tab)) {
    return { kind: "example", exampleId: Number(tab.exampleId), requestId: Number(tab.requestId), folderId: Number(tab.folderId) };
  }
  return { kind: "request", requestId: Number(tab.requestId), folderId: Number(tab.folderId) };
}

const nameOf = (request: SavedRequest) => (typeof request.name === "string" ? request.name : "");

/** A request tab opened from the tree (not yet added). */
export function requestTabFor(tree: Tree, found: { request: SavedRequest; folderId: number }): NewTab {
  const projectId = projectIdOfFolder(tree, found.folderId);
  return {
    title: nameOf(found.request),
    request: toEditorRequest(found.request),
    isDirty: false,
    requestId: Number(found.request.id),
    folderId: found.folderId,
    ...(projectId !== null ? { projectId } : {}),
    sourceExamples: found.request.examples ?? [],
  };
}

/** An example tab opened from the tree: a stub until the full example is loaded. */
export function exampleTabFor(
  tree: Tree,
  found: { request: SavedRequest; folderId: number },
  example: RequestExample,
): NewTab {
  return {
    ...requestTabFor(tree, found),
    title: exampleTitle(example),
    request: exampleStubEditorRequest(example, found.request.method, found.request.url ?? ""),
    exampleId: Number(example.id),
    baselineExampleResponse: exampleResponseBaseline(example.response, example.response_info),
  };
}

/** What a discarded tab gets back: the saved copy from the tree, or nothing to put back. */
export function savedCopyOf(
  tree: Tree,
  tab: RequestTab,
): { request: ReturnType<typeof toEditorRequest>; title: string; sourceExamples: RequestExample[] } | null {
  if (!tree || !given(tab.requestId)) return null;
  const found = findRequest(tree, tab.requestId);
  if (!found) return null;
  const examples = found.request.examples ?? [];
  if (isExampleTab(tab)) {
    const example = examples.find((e) => sameId(e.id, tab.exampleId));
    if (!example) return null;
    return {
      request: exampleToEditorRequest(example, found.request.method, found.request.url ?? ""),
      title: exampleTitle(example),
      sourceExamples: examples,
    };
  }
  return { request: toEditorRequest(found.request), title: nameOf(found.request), sourceExamples: examples };
}
