// Texts of the tree actions that more than one place shows.
export const treeActionTexts = {
  requestCreated: "Request created",
  createdWithoutId: "Request created but ID could not be read.",
  pasteNeedsTarget: "Select a folder or project to paste into.",
  projectsCannotBeCopied: "Projects cannot be copied. Copy a folder or request instead.",
} as const;
