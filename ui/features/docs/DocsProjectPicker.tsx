// The projects of the workspace, one button each.
import { Check, Folder, FolderKanban, FolderOpen, Layers, LoaderCircle } from "lucide-react";
import type { Project } from "../../service/records";
import { sameId } from "../../workspace/tree_helpers";
import { countEndpoints, countFolders, plural } from "./docs_wizard_rules";
import type { TreeState } from "./useDocsWizard";

export type DocsProjectPickerProps = {
  treeState: TreeState;
  projects: Project[];
  selected: Project | null;
  onSelect: (project: Project) => void;
};

function projectColour(color: unknown): string {
  const trimmed = typeof color === "string" ? color.trim() : "";
  return trimmed || "var(--pm-orange)";
}

export function DocsProjectPicker({ treeState, projects, selected, onSelect }: DocsProjectPickerProps) {
  if (treeState === "loading") {
    return (
      <p role="status" className="flex items-center justify-center gap-2 py-10 text-sm text-pm-muted">
        <LoaderCircle size={16} className="animate-spin" aria-hidden /> Loading workspace…
      </p>
    );
  }
  if (treeState === "empty") {
    return (
      <div className="flex flex-col items-center gap-2 py-10 text-center">
        <Layers size={28} className="text-pm-dim" aria-hidden />
        <p className="text-sm font-semibold text-pm-text">No projects found</p>
        <p className="max-w-sm text-xs text-pm-muted">Create a project in your workspace first, then come back to export it as documentation.</p>
      </div>
    );
  }
  return (
    <div className="flex flex-col gap-2">
      <p className="text-xs font-medium text-pm-muted">Select a project to export</p>
      {projects.map((project) => {
        const isSelected = selected !== null && sameId(selected.id, project.id);
        const colour = projectColour(project.color);
        const folders = countFolders(project);
        const endpoints = countEndpoints(project);
        return (
          <button
            key={String(project.id)}
            type="button"
            aria-pressed={isSelected}
            onClick={() => onSelect(project)}
            className={`flex items-center gap-3 rounded-xl border px-4 py-3 text-left transition-colors ${
              isSelected ? "border-primary bg-primary-50" : "border-pm-border bg-pm-panel hover:border-pm-border-strong"
            }`}
          >
            <span
              aria-hidden
              className="flex h-9 w-9 shrink-0 items-center justify-center rounded-lg"
              style={{ color: colour, background: `color-mix(in srgb, ${colour} 12%, transparent)` }}
            >
              <FolderKanban size={18} />
            </span>
            <span className="flex min-w-0 flex-1 flex-col">
              <span className="truncate text-sm font-semibold text-pm-text">{project.name}</span>
              <span className="flex items-center gap-3 text-xs text-pm-muted">
                <span className="flex items-center gap-1">
                  <Folder size={12} aria-hidden /> {plural(folders, "folder", "folders")}
                </span>
                <span className="flex items-center gap-1">
                  <FolderOpen size={12} aria-hidden /> {plural(endpoints, "endpoint", "endpoints")}
                </span>
              </span>
            </span>
            <span
              aria-hidden
              className={`flex h-5 w-5 shrink-0 items-center justify-center rounded-full border ${
                isSelected ? "border-primary bg-primary text-white" : "border-pm-border-strong"
              }`}
            >
              {isSelected ? <Check size={12} /> : null}
            </span>
          </button>
        );
      })}
    </div>
  );
}
