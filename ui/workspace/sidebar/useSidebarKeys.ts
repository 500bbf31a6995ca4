// Window-wide keys of the sidebar: F2 renames, Mod+C copies, Mod+V pastes and Delete
// asks to delete the selection; presses in a text field or a dialog are left alone.
import { useEffect } from "react";
import type { Workspace } from "../../service/records";
import { deleteTargetOfSelection, treeSelectionKey, type DeleteTarget, type TreeSelection } from "../tree_helpers";
import { isCopyShortcut, isDeleteKey, isEditableOrDialog, isKeyCode, isPasteShortcut } from "../keyboard";
import { requestTreeRename } from "./tree_rename_event";

export type SidebarKeyInputs = {
  tree: Workspace | null | undefined;
  selection: TreeSelection | null | undefined;
  canPaste: boolean;
  onCopySelection: () => boolean;
  onPasteSelection: () => boolean;
  onQueueDelete: (target: DeleteTarget) => void;
};

export function handleSidebarKey(event: KeyboardEvent, inputs: SidebarKeyInputs): void {
  if (isEditableOrDialog(event.target)) return;
  const { tree, selection } = inputs;
  if (isKeyCode(event, "F2")) {
    const key = treeSelectionKey(selection);
    if (key) {
      event.preventDefault();
      requestTreeRename(key);
    }
    return;
  }
  if (isCopyShortcut(event)) {
    if (inputs.onCopySelection()) event.preventDefault();
    return;
  }
  if (isPasteShortcut(event)) {
    if (inputs.canPaste && inputs.onPasteSelection()) event.preventDefault();
    return;
  }
  if (isDeleteKey(event) && tree && selection) {
    const target = deleteTargetOfSelection(tree, selection);
    if (target) {
      event.preventDefault();
      inputs.onQueueDelete(target);
    }
  }
}

export function useSidebarKeys(inputs: SidebarKeyInputs): void {
  const { tree, selection, canPaste, onCopySelection, onPasteSelection, onQueueDelete } = inputs;
  useEffect(() => {
    const listener = (event: KeyboardEvent) =>
      handleSidebarKey(event, { tree, selection, canPaste, onCopySelection, onPasteSelection, onQueueDelete });
    window.addEventListener("keydown", listener);
    return () => window.removeEventListener("keydown", listener);
  }, [tree, selection, canPaste, onCopySelection, onPasteSelection, onQueueDelete]);
}
