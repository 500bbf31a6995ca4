// The name prompt's submission, bound to the screen's mutations and tree expansion.
import { errorText } from "../../service/api_client";
import { error as toastError, success as toastSuccess } from "../../shell/toasts";
import { themeAccentColor } from "../tree_actions/name_prompt";
import { submitNamePrompt } from "./name_prompt_submit";
import type { WorkspacePageState } from "./useWorkspacePage";

export function useNamePromptSubmit({ controller, tabs, tree }: WorkspacePageState) {
  return async (name: string) => {
    const target = tree.namePromptTarget;
    if (!target || controller.activeId === null || controller.activeId === undefined) return;
    try {
      await submitNamePrompt(
        target,
        name.trim(),
        controller.workspace,
        {
          createProject: (a) => controller.createProject.mutateAsync(a),
          createFolder: (a) => controller.createFolderM.mutateAsync(a),
          createChildFolder: (a) => controller.createChildM.mutateAsync(a),
          createExample: (a) => controller.createExampleM.mutateAsync(a),
          duplicateRequest: (a) => controller.duplicateRequestM.mutateAsync(a),
          duplicateExample: (a) => controller.duplicateExampleM.mutateAsync(a),
        },
        {
          expand: (keys) => tabs.setExpanded((current) => ({ ...current, ...keys })),
          toastSuccess,
          accentColor: () => themeAccentColor(),
        },
      );
    } catch (failure) {
      toastError(errorText(failure));
      // The dialog stays open with the name.
      throw failure;
    }
  };
}
