// What the tree actions are given by the workspace page: the tree, the selection, the tab
// operations, and the controller's mutations.
import type { QueryClient } from "@tanstack/react-query";
import type { Workspace } from "../../service/records";
import type { ExpandedKeys, TreeSelection } from "../tree_helpers";
import type { NewTab, RequestTab, TabSavedOptions } from "../tabs/tabs_store";

type Id = number | string;

/** A mutation value of the service hooks: the call and its pending flag. */
export type Mutation<A> = { mutateAsync(arg: A): Promise<unknown>; isPending: boolean };
type Obj = Record<string, unknown>;

export type TreeActionInputs = {
  activeId: Id | null | undefined;
  workspace: Workspace | null | undefined;
  queryClient: QueryClient;
  selection: TreeSelection | null;
  setSelection(selection: TreeSelection | null): void;
  setExpanded(update: (keys: ExpandedKeys) => ExpandedKeys): void;
  activeTab: RequestTab | null | undefined;
  replaceTabs(tabs: RequestTab[], activeTabId: string | null): void;
  addTab(tab: NewTab): void;
  closeTab(id: string): void;
  setTabSaved(id: string, requestId: number, title: string, options?: TabSavedOptions): void;
  restoreResponseState(tab?: RequestTab | null): void;
  onSelectRequest(ref: { requestId: Id; folderId: Id }): unknown;
  setImportOpen(open: boolean): void;
  setExportDoneOpen(open: boolean): void;
  setExportDonePath(path: string | null): void;
  setExportDoneProjectName(name: string | null): void;
  createProject: Mutation<{ name: string; color?: unknown }>;
  createFolderM: Mutation<{ projectId: Id; name: string }>;
  createChildM: Mutation<{ folderId: Id; name: string }>;
  createExampleM: Mutation<{ requestId: Id } & Obj>;
  createRequestM: Mutation<{ folderId: Id } & Obj>;
  updateProject: Mutation<{ projectId: Id; name: string }>;
  updateFolderM: Mutation<{ projectId: Id; folderId: Id } & ({ name: string } | { parent_id: number | null; project_id: Id })>;
  updateChildM: Mutation<{ folderId: Id; childId: Id } & ({ name: string } | { parent_id: number | null; project_id: Id })>;
  updateRequestM: Mutation<{ folderId: Id; requestId: number } & Obj>;
  updateExampleM: Mutation<{ requestId: Id; exampleId: Id } & Obj>;
  deleteProject: Mutation<Id>;
  deleteFolderM: Mutation<{ projectId: Id; folderId: Id }>;
  deleteChildM: Mutation<{ folderId: Id; childId: Id }>;
  deleteRequestM: Mutation<{ folderId: Id; requestId: number }>;
  deleteExampleM: Mutation<{ requestId: Id; exampleId: Id }>;
  duplicateFolderM: Mutation<{ projectId: Id; folderId: Id; parent_id: number | null }>;
  duplicateChildFolderM: Mutation<{ folderId: Id; childId: Id; parent_id: number | null }>;
  duplicateRequestM: Mutation<{ folderId: Id; requestId: Id; folder_id: Id; name?: string }>;
  duplicateExampleM: Mutation<{ requestId: Id; exampleId: Id; name: string; request_id: Id }>;
  exportProjectM: Mutation<Id>;
  reorderRequests(folderId: Id, order: Id[]): void;
};
