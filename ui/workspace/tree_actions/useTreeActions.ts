// The controller behind every tree operation: prompts, new requests, renames, deletes,
// moves, copy and paste; it keeps the open tabs and the selection in step with them.
import { useState } from "react";
import { newEditorRequest } from "../../request/editor_request";
import { toExamplePayload } from "../../request/example_payload";
import { idsBeforeCreate, resolveCreatedRequestId } from "../../request/save/created_request_id";
import { toEditorRequest, toSavedRequestPayload } from "../../request/stored_request";
import { errorText } from "../../service/api_client";
import { positiveIdOf } from "../../service/normalisers";
import { workspaceQueryKey } from "../../service/query_keys";
import { error as toastError, success as toastSuccess } from "../../shell/toasts";
import type { TreeDragPayload, TreeDropTarget } from "../drop_rules";
import { useExportProjectToFile } from "../export/export_project";
import type { TreeAction } from "../sidebar/tree_node_actions";
import { TabsStore } from "../tabs/tabs_store";
import {
  collectFolderContents,
  collectProjectContents,
  type DeleteTarget,
  findFolder,
  findRequest,
  type FolderParent,
  folderParent,
  projectIdOfFolder,
  sameId,
  type TreeNodeRef,
} from "../tree_helpers";
import { type NamePromptTarget, namePromptConfigFor, themeAccentColor } from "./name_prompt";
import { closeTabsOfExample, closeTabsOfRequests } from "./tab_closing";
import type { TreeActionInputs } from "./tree_action_inputs";
import {
  folderClipboardEntry,
  type PasteOperations,
  pasteClipboard,
  pasteTargetOf,
  readClipboard,
  requestClipboardEntry,
  useClipboardEntry,
  writeClipboard,
} from "./tree_clipboard";
import { moveTreeItem } from "./tree_moves";
import { dispatchTreeAction } from "./tree_action_dispatch";
import { treeActionTexts as t } from "./tree_action_texts";

type Id = number | string;
const hasWorkspace = (id: unknown) => id !== null && id !== undefined && id !== "";

export function useTreeActions(inputs: TreeActionInputs) {
  const { workspace: tree, activeId, queryClient, selection, setSelection } = inputs;
  const [namePromptTarget, setNamePromptTarget] = useState<NamePromptTarget | null>(null);
  const [treeDeleteIntent, setTreeDeleteIntent] = useState<DeleteTarget | null>(null);
  const clipboard = useClipboardEntry();
  const { exportProjectToFile } = useExportProjectToFile(activeId, tree, (path, name) => {
    inputs.setExportDonePath(path);
    inputs.setExportDoneProjectName(name);
    inputs.setExportDoneOpen(true);
  });

  const handleAddProject = () => {
    if (hasWorkspace(activeId)) setNamePromptTarget({ kind: "project" });
  };
  const handleAddFolderToProject = (projectId: Id) => setNamePromptTarget({ kind: "folder", projectId: Number(projectId) });
  const handleAddChildFolder = (folderId: Id) => setNamePromptTarget({ kind: "childFolder", folderId: Number(folderId) });

  const handleAddRequest = async (folderId: Id) => {
    if (!tree) return;
    const name = findFolder(tree, folderId)?.name ?? "New Request";
    const projectId = projectIdOfFolder(tree, folderId);
    const request = newEditorRequest(name, "GET");
    const draftId = `pending-${Date.now()}`;
    inputs.setExpanded((keys) => ({ ...keys, [`folder:${Number(folderId)}`]: true }));
    inputs.addTab({
      id: draftId,
      title: name,
      request,
      isDirty: false,
      folderId: Number(folderId),
      ...(projectId !== null ? { projectId } : {}),
      sourceExamples: [],
    });
    setSelection(null);
    inputs.restoreResponseState();
    const idsBefore = idsBeforeCreate(queryClient, activeId, folderId);
    try {
      const answer = await inputs.createRequestM.mutateAsync({ folderId, ...toSavedRequestPayload(request) });
      // Bound only by the answer's id or by an id the folder did not have before the call.
      const newId = await resolveCreatedRequestId({ answer, queryClient, workspaceId: activeId, folderId, name, idsBefore });
      if (newId === null) {
        toastError(t.createdWithoutId);
        inputs.closeTab(draftId);
        return;
      }
      inputs.setTabSaved(draftId, newId, name);
      if (TabsStore.getState().tabs.some((tab) => tab.id === draftId && sameId(tab.requestId, newId))) {
        toastSuccess(t.requestCreated);
      }
    } catch (failure) {
      inputs.closeTab(draftId);
      toastError(errorText(failure));
    }
  };

  const attempt = async (run: () => Promise<unknown>, done: string) => {
    try {
      await run();
      toastSuccess(done);
      return true;
    } catch (failure) {
      toastError(errorText(failure));
      return false;
    }
  };

  const handleRenameProject = (projectId: Id, name: string) =>
    attempt(() => inputs.updateProject.mutateAsync({ projectId, name }), "Project Updated");
  const handleRenameFolder = async (folderId: Id, name: string) => {
    const parent = folderParent(tree, folderId);
    if (!parent) return false;
    return attempt(
      () =>
        parent.kind === "project"
          ? inputs.updateFolderM.mutateAsync({ projectId: parent.projectId, folderId, name })
          : inputs.updateChildM.mutateAsync({ folderId: parent.folderId, childId: folderId, name }),
      "Folder Updated",
    );
  };
  const handleRenameRequest = (folderId: Id, requestId: Id, name: string) =>
    attempt(() => inputs.updateRequestM.mutateAsync({ folderId, requestId: Number(requestId), name }), "Request Updated");
  const handleRenameExample = (requestId: Id, exampleId: Id, name: string) =>
    attempt(() => inputs.updateExampleM.mutateAsync({ requestId, exampleId, name }), "Example updated");

  const handleDeleteProject = async (projectId: Id) => {
    const contents = tree ? collectProjectContents(tree, projectId) : null;
    if (!(await attempt(() => inputs.deleteProject.mutateAsync(projectId), "Project deleted"))) return;
    if (contents) closeTabsOfRequests([...contents.requestIds], [...contents.folderIds], setSelection);
    if (selection?.kind === "project" && sameId(selection.projectId, projectId)) setSelection(null);
  };
  const handleDeleteFolder = async (folderId: Id, parent: FolderParent) => {
    const folder = tree ? findFolder(tree, folderId) : null;
    const contents = folder ? collectFolderContents(folder) : null;
    const run = () =>
      parent.kind === "project"
        ? inputs.deleteFolderM.mutateAsync({ projectId: parent.projectId, folderId })
        : inputs.deleteChildM.mutateAsync({ folderId: parent.folderId, childId: folderId });
    if (!(await attempt(run, "Folder deleted"))) return;
    if (contents) closeTabsOfRequests([...contents.requestIds], [...contents.folderIds], setSelection);
    if (selection?.kind === "folder" && sameId(selection.folderId, folderId)) setSelection(null);
  };
  const handleDeleteRequest = async (folderId: Id, requestId: Id) => {
    const run = () => inputs.deleteRequestM.mutateAsync({ folderId, requestId: Number(requestId) });
    if (await attempt(run, "Request deleted")) closeTabsOfRequests([requestId], [], setSelection);
  };
  const handleDeleteExample = async ({ requestId, exampleId }: { folderId: Id; requestId: Id; exampleId: Id }) => {
    if (await attempt(() => inputs.deleteExampleM.mutateAsync({ requestId, exampleId }), "Example deleted")) {
      closeTabsOfExample(exampleId, setSelection);
    }
  };

  const handleMoveTreeItem = (payload: TreeDragPayload, target: TreeDropTarget) => moveTreeItem(inputs, payload, target);
  const handleReorderRequests = (folderId: Id, order: Id[]) => inputs.reorderRequests(folderId, order);

  const copyRequest = (requestId: Id) => {
    const entry = requestClipboardEntry(tree, requestId);
    if (!entry) return false;
    writeClipboard(entry);
    toastSuccess("Request copied");
    return true;
  };
  const copyFolder = (folderId: Id) => {
    const entry = folderClipboardEntry(tree, folderId);
    if (!entry) return false;
    writeClipboard(entry);
    toastSuccess("Folder copied");
    return true;
  };

  const pasteOperations: PasteOperations = {
    createProject: async (name, color) =>
      idOr(await inputs.createProject.mutateAsync({ name, color: color ?? themeAccentColor() }), "project"),
    duplicateRootFolder: async (projectId, folderId, body) =>
      idOr(await inputs.duplicateFolderM.mutateAsync({ projectId, folderId, ...body }), "folder"),
    duplicateChildFolder: async (parentId, childId, body) =>
      idOr(await inputs.duplicateChildFolderM.mutateAsync({ folderId: parentId, childId, ...body }), "folder"),
    duplicateRequest: async (folderId, requestId, body) =>
      idOr(await inputs.duplicateRequestM.mutateAsync({ folderId, requestId, ...body }), "request"),
    moveRootFolder: (projectId, folderId, body) =>
      inputs.updateFolderM.mutateAsync({ projectId, folderId, parent_id: body.parent_id, project_id: body.project_id! }),
    moveChildFolder: (parentId, childId, body) =>
      inputs.updateChildM.mutateAsync({ folderId: parentId, childId, parent_id: body.parent_id, project_id: body.project_id! }),
  };

  const reloadTree = () =>
    hasWorkspace(activeId) ? queryClient.invalidateQueries({ queryKey: workspaceQueryKey(activeId) }) : Promise.resolve();

  const pasteOnto = async (node: TreeNodeRef) => {
    const entry = readClipboard();
    const target = tree ? pasteTargetOf(tree, node, selection, inputs.activeTab?.folderId) : null;
    if (!entry || !target || !tree) return void toastError(t.pasteNeedsTarget);
    try {
      await pasteClipboard(entry, target, tree, pasteOperations);
      await reloadTree();
      toastSuccess("Pasted");
    } catch (failure) {
      // What was made before the failing step stays; reload so the tree shows it.
      toastError(errorText(failure));
      void reloadTree().catch(() => undefined);
    }
  };

  const handleCopySelection = () => {
    if (!tree || !selection) return false;
    if (selection.kind === "project") {
      toastError(t.projectsCannotBeCopied);
      return true;
    }
    if (selection.kind === "request") return copyRequest(selection.requestId);
    if (selection.kind === "folder") return copyFolder(selection.folderId);
    return false;
  };
  const handlePasteSelection = () => {
    if (!readClipboard()) return false;
    void pasteOnto({ type: "workspace" });
    return true;
  };

  const openNewExample = (requestId: Id) => {
    const found = findRequest(tree, requestId);
    if (!found) return void toastError("Request not found.");
    const active = inputs.activeTab;
    const isItsTab = active && active.exampleId == null && active.requestId != null && sameId(active.requestId, requestId);
    if (!isItsTab) inputs.onSelectRequest({ requestId: Number(found.request.id), folderId: found.folderId });
    setNamePromptTarget({
      kind: "example",
      requestId: Number(found.request.id),
      folderId: found.folderId,
      payload: toExamplePayload(toEditorRequest(found.request)),
    });
  };

  const handleTreeAction = (action: TreeAction, node: TreeNodeRef) =>
    dispatchTreeAction(action, node, {
      tree,
      canExport: hasWorkspace(activeId),
      copyRequest,
      copyFolder,
      pasteOnto,
      openImport: () => inputs.setImportOpen(true),
      exportProject: (projectId) => void exportProjectToFile(projectId),
      handleAddProject,
      handleAddFolderToProject,
      handleAddChildFolder,
      handleAddRequest,
      openNewExample,
      setNamePromptTarget,
      setTreeDeleteIntent,
    });

  return {
    namePromptTarget,
    setNamePromptTarget,
    namePromptConfig: namePromptConfigFor(namePromptTarget, tree),
    namePromptSubmitPending:
      inputs.createProject.isPending ||
      inputs.createFolderM.isPending ||
      inputs.createChildM.isPending ||
      inputs.createExampleM.isPending ||
      inputs.createRequestM.isPending,
    treeDeleteIntent,
    setTreeDeleteIntent,
    canPasteTree: clipboard !== null,
    handleAddProject,
    handleAddFolderToProject,
    handleAddChildFolder,
    handleAddRequest,
    handleRenameProject,
    handleRenameFolder,
    handleRenameRequest,
    handleRenameExample,
    handleDeleteProject,
    handleDeleteFolder,
    handleDeleteRequest,
    handleDeleteExample,
    handleMoveTreeItem,
    handleReorderRequests,
    handleTreeAction,
    handleCopySelection,
    handlePasteSelection,
    duplicateRequestM: inputs.duplicateRequestM,
    duplicateExampleM: inputs.duplicateExampleM,
  };
}

function idOr(answer: unknown, what: "project" | "folder" | "request"): number {
  const id = positiveIdOf(answer);
  if (id === null) throw new Error(`Could not read created ${what} id`);
  return id;
}

export type TreeActions = ReturnType<typeof useTreeActions>;
