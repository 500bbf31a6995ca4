// The main area while a project is selected and none of its tabs is shown.
import { Button } from "@heroui/react";
import { Folder, Package, Plus } from "lucide-react";
import type { Project } from "../../service/records";
import { projectColor } from "../sidebar/sidebar_rows";
import { folderCount, folderCountLine } from "./overview_stats";

export type ProjectOverviewProps = { project: Project; onAddFolder: () => void; onSelectFolder: (folderId: number) => void };

export function ProjectOverview({ project, onAddFolder, onSelectFolder }: ProjectOverviewProps) {
  const folders = Array.isArray(project.folders) ? project.folders : [];
  const color = projectColor(project);
  return (
    <section aria-label="Project overview" className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-6">
      <header className="flex items-center gap-4">
        <span className="flex h-12 w-12 items-center justify-center rounded-xl bg-pm-bg-3" style={{ color }}>
          <Package size={26} aria-hidden />
        </span>
        <div className="min-w-0 flex-1">
          <p className="text-xs uppercase tracking-wide text-pm-dim">Project</p>
          <h1 className="truncate text-xl font-semibold text-pm-text">{project.name}</h1>
        </div>
        <Button size="sm" color="primary" startContent={<Plus size={14} />} onPress={onAddFolder}>
          Add folder
        </Button>
      </header>
      <p className="text-sm text-pm-muted">{folderCount(project)}</p>
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2 xl:grid-cols-3">
        {folders.map((folder) => (
          <button
            key={String(folder.id)}
            type="button"
            className="flex flex-col items-start gap-1 rounded-lg border border-pm-border bg-pm-panel p-3 text-left hover:border-pm-border-strong"
            onClick={() => onSelectFolder(Number(folder.id))}
          >
            <span className="flex items-center gap-2 text-sm font-medium text-pm-text">
              <Folder size={14} style={{ color }} aria-hidden />
              {folder.name}
            </span>
            <span className="text-xs text-pm-muted">{folderCountLine(folder)}</span>
          </button>
        ))}
        <button
          type="button"
          className="rounded-lg border border-dashed border-pm-border p-3 text-sm text-pm-muted hover:text-pm-text"
          onClick={onAddFolder}
        >
          + Add folder
        </button>
      </div>
    </section>
  );
}
