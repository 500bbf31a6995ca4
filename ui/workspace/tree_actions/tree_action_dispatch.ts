// The action menus' dispatcher: which handler an action on a node runs, and the
// refusals shown when the tree has no place for it.
import { toExamplePayload } from "../../request/example_payload";
import { toEditorRequest } from "../../request/stored_request";
import type { Workspace } from "../../service/records";
import { error as toastError } from "../../shell/toasts";
import type { TreeAction } from "../sidebar/tree_node_actions";
import { requestTreeRename } from "../sidebar/tree_rename_event";
import { type DeleteTarget, deleteTargetOfNode, findFolder, findProject, findRequest, sameId, type TreeNodeRef } from "../tree_helpers";
import type { NamePromptTarget } from "./name_prompt";
import { treeActionTexts as t } from "./tree_action_texts";

type Id = number | string;

export type TreeActionHandlers = {
  tree: Workspace | null | undefined;
  canExport: boolean;
  copyRequest(requestId: Id): boolean;
  copyFolder(folderId: Id): boolean;
  pasteOnto(node: TreeNodeRef): Promise<void>;
  openImport(): void;
  exportProject(projectId: number): void;
  handleAddProject(): void;
  handleAddFolderToProject(projectId: Id): void;
  handleAddChildFolder(folderId: Id): void;
  handleAddRequest(folderId: Id): Promise<void>;
  openNewExample(requestId: Id): void;
  setNamePromptTarget(target: NamePromptTarget): void;
  setTreeDeleteIntent(target: DeleteTarget): void;
};

export function dispatchTreeAction(action: TreeAction, node: TreeNodeRef, h: TreeActionHandlers): void {
const { tree } = h;
  if (!tree) return;
  const firstProject = tree.projects?.[0];
  switch (action) {
    case "copy":
      if (node.type === "project") return void toastError(t.projectsCannotBeCopied);
      if (node.type === "request") return void h.copyRequest(node.requestId);
      if (node.type === "folder") return void h.copyFolder(node.folderId);
      return;
    case "paste":
      return void h.pasteOnto(node);
    case "rename":
      if (node.type === "workspace") return;
      return requestTreeRename(renameKey(node));
    case "import-collection":
      return h.openImport();
    case "export-project":
      if (node.type === "project" && h.canExport) h.exportProject(Number(node.projectId));
      return;
    case "new-project":
      return h.handleAddProject();
    case "new-folder":
      if (node.type === "project") return h.handleAddFolderToProject(node.projectId);
      if (node.type === "folder") return h.handleAddChildFolder(node.folderId);
      if (node.type === "workspace") {
        return firstProject ? h.handleAddFolderToProject(firstProject.id) : void toastError("Create a project first.");
      }
      return;
    case "new-request":
      if (node.type === "folder") return void h.handleAddRequest(node.folderId);
      if (node.type === "project") {
        const folder = findProject(tree, node.projectId)?.folders?.[0];
        return folder ? void h.handleAddRequest(folder.id) : void toastError("Add a folder to this project first.");
      }
      if (node.type === "workspace") {
        const folder = firstProject?.folders?.[0];
        return folder ? void h.handleAddRequest(folder.id) : void toastError("Create a project and folder first.");
      }
      return;
    case "new-example":
      if (node.type === "request") return h.openNewExample(node.requestId);
      if (node.type === "folder") {
        const first = findFolder(tree, node.folderId)?.requests?.[0];
        if (!first) return void toastError("Add a request in this folder first.");
        return h.setNamePromptTarget({
          kind: "example",
          requestId: Number(first.id),
          folderId: Number(node.folderId),
          payload: toExamplePayload(toEditorRequest(first)),
        });
      }
      return;
    case "duplicate":
      if (node.type === "request") {
        return h.setNamePromptTarget({ kind: "duplicate-request", folderId: Number(node.folderId), requestId: Number(node.requestId) });
      }
      if (node.type === "example") {
        const example = findRequest(tree, node.requestId)?.request.examples?.find((e) => sameId(e.id, node.exampleId));
        if (!example) return;
        const name = typeof example.name === "string" ? example.name : "";
        return h.setNamePromptTarget({
          kind: "duplicate-example",
          requestId: Number(node.requestId),
          exampleId: Number(node.exampleId),
          initialValue: `${name} (copy)`,
        });
      }
      return;
    case "delete": {
      const target = deleteTargetOfNode(tree, node);
      if (target) h.setTreeDeleteIntent(target);
      return;
    }
  }
}

function renameKey(node: Exclude<TreeNodeRef, { type: "workspace" }>): string {
  switch (node.type) {
    case "project":
      return `project:${Number(node.projectId)}`;
    case "folder":
      return `folder:${Number(node.folderId)}`;
    case "request":
      return `request:${Number(node.requestId)}`;
    case "example":
      return `example:${Number(node.exampleId)}`;
  }
}
