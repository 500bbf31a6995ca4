// Why the name prompt is open, and its texts for each reason.
import type { ExamplePayload } from "../../request/example_payload";
import type { Workspace } from "../../service/records";
import { findRequest } from "../tree_helpers";

export type NamePromptTarget =
  | { kind: "project" }
  | { kind: "folder"; projectId: number }
  | { kind: "childFolder"; folderId: number }
  | { kind: "example"; requestId: number; folderId?: number; payload: ExamplePayload }
  | { kind: "duplicate-request"; folderId: number; requestId: number }
  | { kind: "duplicate-example"; requestId: number; exampleId: number; initialValue: string };

export type NamePromptConfig = {
  title: string;
  description: string;
  initialValue: string;
  placeholder: string;
  submitLabel: string;
};

export function namePromptConfigFor(target: NamePromptTarget | null, tree: Workspace | null | undefined): NamePromptConfig | null {
  if (!target) return null;
  switch (target.kind) {
    case "project":
      return {
        title: "New project",
        description: "Pick a recognizable name — you can rename it later anytime.",
        initialValue: "New Project",
        placeholder: "Project name",
        submitLabel: "Create project",
      };
    case "folder":
      return {
        title: "New folder",
        description: "Folders help you group related requests.",
        initialValue: "New Folder",
        placeholder: "Folder name",
        submitLabel: "Create folder",
      };
    case "childFolder":
      return {
        title: "New sub-folder",
        description: "Create a nested folder inside the current folder.",
        initialValue: "New Folder",
        placeholder: "Sub-folder name",
        submitLabel: "Create folder",
      };
    case "example":
      return {
        title: "Save as Example",
        description: "Enter a name for this example response.",
        initialValue: "Success",
        placeholder: "Example name",
        submitLabel: "Save example",
      };
    case "duplicate-request": {
      const found = findRequest(tree, target.requestId);
      const name = typeof found?.request.name === "string" ? found.request.name : "";
      return {
        title: "Duplicate request",
        description: "Choose a name for the duplicated request.",
        initialValue: found ? `${name} (copy)` : "Request (copy)",
        placeholder: "Request name",
        submitLabel: "Duplicate",
      };
    }
    case "duplicate-example":
      return {
        title: "Duplicate example",
        description: "Choose a name for the duplicated example.",
        initialValue: target.initialValue,
        placeholder: "Example name",
        submitLabel: "Duplicate",
      };
  }
}

/** The palette's accent, for new projects; the fallback without a document or a value. */
export function themeAccentColor(fallback = "#ff6c37"): string {
  if (typeof document === "undefined") return fallback;
  const value = getComputedStyle(document.documentElement).getPropertyValue("--pm-orange").trim();
  return value || fallback;
}
