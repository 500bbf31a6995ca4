// Dragging a folder, request or example to another place: the cache changes first, the
// service is asked, and a refusal puts the item back where it was.
import { errorText } from "../../service/api_client";
import { moveCachedExample, moveCachedFolder, moveCachedRequest } from "../../service/cache_updaters";
import { findFolderLocation } from "../../service/tree_edits";
import { error as toastError, success as toastSuccess } from "../../shell/toasts";
import type { TreeDragPayload, TreeDropTarget } from "../drop_rules";
import { findRequest, folderParent, projectIdOfFolder, sameId } from "../tree_helpers";
import { holdExampleTabs } from "../tabs/tab_reconciliation";
import { TabsStore } from "../tabs/tabs_store";
import type { TreeActionInputs } from "./tree_action_inputs";

const open = (inputs: TreeActionInputs, key: string) => inputs.setExpanded((keys) => ({ ...keys, [key]: true }));

export async function moveTreeItem(inputs: TreeActionInputs, payload: TreeDragPayload, target: TreeDropTarget): Promise<void> {
  const { workspace: tree, activeId, queryClient } = inputs;
  if (!tree || activeId === null || activeId === undefined || activeId === "") return;

  if (payload.kind === "folder") {
    const parent = folderParent(tree, payload.folderId);
    const before = findFolderLocation(tree, payload.folderId);
    if (!parent || !before) return;
    const folderId = Number(payload.folderId);
    let destination: { parent_id: number | null; project_id: number };
    if (target.kind === "project") {
      destination = { parent_id: null, project_id: Number(target.projectId) };
      moveCachedFolder(queryClient, activeId, folderId, { kind: "project", projectId: destination.project_id });
      open(inputs, `project:${destination.project_id}`);
    } else {
      const into = Number(target.folderId);
      const project = projectIdOfFolder(tree, into);
      if (project === null) return;
      destination = { parent_id: into, project_id: project };
      moveCachedFolder(queryClient, activeId, folderId, { kind: "folder", parentFolderId: into, projectId: project });
      open(inputs, `folder:${into}`);
    }
    try {
      if (parent.kind === "project") {
        await inputs.updateFolderM.mutateAsync({ projectId: parent.projectId, folderId, ...destination });
      } else {
        await inputs.updateChildM.mutateAsync({ folderId: parent.folderId, childId: folderId, ...destination });
      }
      toastSuccess("Folder moved");
    } catch (failure) {
      moveCachedFolder(queryClient, activeId, folderId, before);
      toastError(errorText(failure));
    }
    return;
  }

  if (payload.kind === "request") {
    if (target.kind !== "folder") return;
    const requestId = Number(payload.requestId);
    const from = findRequest(tree, requestId)?.folderId ?? Number(payload.folderId);
    const into = Number(target.folderId);
    moveCachedRequest(queryClient, activeId, requestId, into);
    open(inputs, `folder:${into}`);
    try {
      await inputs.updateRequestM.mutateAsync({ folderId: from, requestId, folder_id: into });
    } catch (failure) {
      moveCachedRequest(queryClient, activeId, requestId, from);
      toastError(errorText(failure));
      return;
    }
    const s = TabsStore.getState();
    s.replaceTabs(
      s.tabs.map((t) => (t.requestId !== undefined && sameId(t.requestId, requestId) ? { ...t, folderId: into } : t)),
      s.activeTabId,
    );
    const selected = inputs.selection;
    if (selected?.kind === "request" && sameId(selected.requestId, requestId)) {
      inputs.setSelection({ kind: "request", requestId, folderId: into });
    }
    toastSuccess("Request moved");
    return;
  }

  if (target.kind !== "request") return;
  const exampleId = Number(payload.exampleId);
  const fromRequest = Number(payload.requestId);
  const toRequest = Number(target.requestId);
  const toFolder = findRequest(tree, toRequest)?.folderId ?? Number(target.folderId);
  const s = TabsStore.getState;
  // Until the service agrees, the example's tabs stay with the old request; the
  // reconciliation would otherwise take the example for deleted and close them.
  const release = holdExampleTabs(exampleId);
  moveCachedExample(queryClient, activeId, exampleId, fromRequest, toRequest);
  open(inputs, `req:${toRequest}`);
  try {
    await inputs.updateExampleM.mutateAsync({ requestId: fromRequest, exampleId, request_id: toRequest });
  } catch (failure) {
    moveCachedExample(queryClient, activeId, exampleId, toRequest, fromRequest);
    release();
    toastError(errorText(failure));
    return;
  }
  s().replaceTabs(
    s().tabs.map((t) =>
      t.exampleId !== undefined && sameId(t.exampleId, exampleId) ? { ...t, requestId: toRequest, folderId: toFolder } : t,
    ),
    s().activeTabId,
  );
  release();
  const selected = inputs.selection;
  if (selected?.kind === "example" && sameId(selected.exampleId, exampleId)) {
    inputs.setSelection({ kind: "example", exampleId, requestId: toRequest, folderId: toFolder });
  }
  toastSuccess("Example moved");
}
