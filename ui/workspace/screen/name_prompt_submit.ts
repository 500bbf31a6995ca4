// What a name typed into the screen's name prompt does, by the prompt's reason: the
// service call, the rows it opens in the tree and its success text.
import type { Workspace } from "../../service/records";
import { expandedKeysFor, type ExpandedKeys } from "../tree_helpers";
import type { NamePromptTarget } from "../tree_actions/name_prompt";


export type NamePromptMutations = {
  createProject: (arg: { name: string; color?: unknown }) => Promise<unknown>;
  createFolder: (arg: { projectId: number; name: string }) => Promise<unknown>;
  createChildFolder: (arg: { folderId: number; name: string }) => Promise<unknown>;
  createExample: (arg: { requestId: number; name: string } & Record<string, unknown>) => Promise<unknown>;
  duplicateRequest: (arg: { folderId: number; requestId: number; name: string; folder_id: number }) => Promise<unknown>;
  duplicateExample: (arg: { requestId: number; exampleId: number; name: string; request_id: number }) => Promise<unknown>;
};

export type NamePromptEffects = {
  expand: (keys: ExpandedKeys) => void;
  toastSuccess: (text: string) => void;
  accentColor: () => string;
};

/** Runs the call of `target` with `name`; rejects with the call's failure. */
export async function submitNamePrompt(
  target: NamePromptTarget,
  name: string,
  tree: Workspace | null | undefined,
  m: NamePromptMutations,
  fx: NamePromptEffects,
): Promise<void> {
  switch (target.kind) {
    case "project":
      await m.createProject({ name, color: fx.accentColor() });
      return fx.toastSuccess("Project created");
    case "folder":
      await m.createFolder({ projectId: target.projectId, name });
      fx.expand({ [`project:${target.projectId}`]: true });
      return fx.toastSuccess("Folder created");
    case "childFolder":
      await m.createChildFolder({ folderId: target.folderId, name });
      fx.expand({ [`folder:${target.folderId}`]: true });
      return fx.toastSuccess("Sub-folder created");
    case "example":
      await m.createExample({ ...(target.payload as unknown as Record<string, unknown>), requestId: target.requestId, name });
      if (tree && target.folderId !== undefined) fx.expand(expandedKeysFor(tree, target.folderId, target.requestId));
      return fx.toastSuccess("Example saved");
    case "duplicate-request":
      await m.duplicateRequest({ folderId: target.folderId, requestId: target.requestId, name, folder_id: target.folderId });
      return fx.toastSuccess("Request duplicated");
    case "duplicate-example":
      await m.duplicateExample({ requestId: target.requestId, exampleId: target.exampleId, name, request_id: target.requestId });
      return fx.toastSuccess("Example duplicated");
  }
}

