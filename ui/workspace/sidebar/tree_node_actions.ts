// The actions of each kind of tree node, in menu order, with their labels and the
// shortcut labels shown beside them.
import type { TreeNodeRef } from "../tree_helpers";
import { deleteShortcutLabel, modifierLabel, shortcutLabel } from "../keyboard";

export type TreeAction =
  | "new-project"
  | "import-collection"
  | "new-folder"
  | "new-request"
  | "new-example"
  | "export-project"
  | "rename"
  | "duplicate"
  | "copy"
  | "paste"
  | "delete";

const ACTIONS: Record<TreeNodeRef["type"], TreeAction[]> = {
  workspace: ["new-project", "import-collection", "new-folder", "new-request", "paste"],
  project: ["new-folder", "new-request", "paste", "export-project", "rename", "delete"],
  folder: ["new-folder", "new-request", "new-example", "copy", "paste", "rename", "delete"],
  request: ["new-example", "copy", "rename", "duplicate", "delete"],
  example: ["rename", "duplicate", "delete"],
};

export function treeNodeActions(node: TreeNodeRef, canPaste: boolean): TreeAction[] {
  return ACTIONS[node.type].filter((action) => action !== "paste" || canPaste);
}

const LABELS: Record<TreeAction, string> = {
  "new-project": "New Project",
  "new-folder": "New Folder",
  "new-request": "New Request",
  "new-example": "New Example",
  "import-collection": "Import collection…",
  "export-project": "Export project",
  rename: "Rename",
  duplicate: "Duplicate",
  copy: "Copy",
  paste: "Paste",
  delete: "Delete",
};

export function treeActionLabel(action: TreeAction): string {
  return LABELS[action];
}

export function treeActionShortcut(action: TreeAction): string | undefined {
  const mod = modifierLabel();
  switch (action) {
    case "new-project":
      return shortcutLabel(mod, "Shift", "P");
    case "new-folder":
      return shortcutLabel(mod, "Shift", "F");
    case "new-request":
      return shortcutLabel(mod, "N");
    case "new-example":
      return shortcutLabel(mod, "Shift", "E");
    case "rename":
      return "F2";
    case "duplicate":
      return shortcutLabel(mod, "D");
    case "delete":
      return deleteShortcutLabel();
    default:
      return undefined;
  }
}

export interface TreeMenuItem {
  key: TreeAction;
  label: string;
  shortcut?: string;
  danger?: boolean;
}

export function treeMenuItems(node: TreeNodeRef, canPaste: boolean): TreeMenuItem[] {
  return treeNodeActions(node, canPaste).map((action) => ({
    key: action,
    label: treeActionLabel(action),
    shortcut: treeActionShortcut(action),
    ...(action === "delete" ? { danger: true } : {}),
  }));
}
