// The main area when no tab is shown: the workspace's numbers, its first requests and
// its projects, with the first steps.
import { memo, useMemo } from "react";
import { Button, Chip } from "@heroui/react";
import { Boxes, FileText, Folder, LayoutDashboard, Package, Plus, Variable } from "lucide-react";
import type { Workspace } from "../../service/records";
import { methodClassName } from "../../request/editor_request";
import { projectColor } from "../sidebar/sidebar_rows";
import { OverviewStatCard } from "./OverviewStatCard";
import { flattenWorkspaceRequests, methodLabel, projectRequestCount, workspaceStats } from "./overview_stats";

export type WorkspaceOverviewProps = {
  workspace: Workspace | null | undefined;
  onAddProject: () => void;
  onOpenEnvironments: () => void;
  onOpenRequest: (selection: { requestId: number; folderId: number }) => void;
  onOpenFolder: (folderId: number) => void;
};

const LISTED_REQUESTS = 25;
const FOLDER_CHIPS = 6;

function WorkspaceOverviewInner({ workspace, onAddProject, onOpenEnvironments, onOpenRequest, onOpenFolder }: WorkspaceOverviewProps) {
  // A large tree takes a while to walk: only when the tree itself changes.
  const stats = useMemo(() => (workspace ? workspaceStats(workspace) : null), [workspace]);
  const requests = useMemo(() => (workspace ? flattenWorkspaceRequests(workspace) : []), [workspace]);
  const projectCounts = useMemo(() => new Map((workspace?.projects ?? []).map((p) => [p, projectRequestCount(p)])), [workspace]);
  if (!workspace || !stats) return null;
  const projects = workspace.projects ?? [];
  return (
    <section aria-label="Workspace overview" className="flex min-h-0 flex-1 flex-col gap-5 overflow-y-auto p-6">
      <header className="flex items-center gap-4">
        <span className="flex h-12 w-12 items-center justify-center rounded-xl bg-pm-bg-3 text-primary">
          <LayoutDashboard size={26} aria-hidden />
        </span>
        <div className="min-w-0 flex-1">
          <p className="text-xs uppercase tracking-wide text-pm-dim">Workspace overview</p>
          <h1 className="truncate text-xl font-semibold text-pm-text">{workspace.name}</h1>
          <p className="text-sm text-pm-muted">Browse your APIs, jump into a saved request, or start something new.</p>
        </div>
        <div className="hidden gap-2 md:flex">
          <Button size="sm" color="primary" startContent={<Plus size={14} />} onPress={onAddProject}>
            New project
          </Button>
          <Button size="sm" variant="flat" startContent={<Variable size={14} />} onPress={onOpenEnvironments}>
            Environments
          </Button>
        </div>
      </header>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <OverviewStatCard label="Projects" value={stats.projects} icon={Package} />
        <OverviewStatCard label="Folders" value={stats.folders} icon={Folder} tint="#5fa6f5" />
        <OverviewStatCard label="Requests" value={stats.requests} icon={FileText} tint="#6bbf59" />
        <OverviewStatCard label="Environments" value={stats.environments} icon={Variable} tint="#b675f0" />
      </div>
      {projects.length === 0 ? (
        <div className="flex flex-col items-center gap-2 rounded-lg border border-dashed border-pm-border p-8 text-center">
          <Boxes size={28} className="text-pm-dim" aria-hidden />
          <h2 className="font-semibold text-pm-text">Your workspace is empty</h2>
          <p className="text-sm text-pm-muted">Create a project to organize folders and requests. You can import from Postman later as well.</p>
          <Button size="sm" color="primary" onPress={onAddProject}>
            Create your first project
          </Button>
        </div>
      ) : (
        <div className="grid min-h-0 gap-4 lg:grid-cols-2">
          <section aria-label="Requests" className="rounded-lg border border-pm-border bg-pm-panel p-3">
            <h2 className="mb-2 flex items-center gap-2 text-sm font-semibold text-pm-text">
              Requests
              <Chip size="sm" variant="flat">
                {requests.length}
              </Chip>
            </h2>
            {requests.length === 0 ? (
              <p className="text-sm text-pm-muted">No requests yet. Open a folder in the sidebar and add one.</p>
            ) : (
              <ul className="flex flex-col">
                {requests.slice(0, LISTED_REQUESTS).map(({ request, folderId, folderName, projectName, projectColor: color }) => {
                  const method = methodLabel(request.method);
                  return (
                    <li key={String(request.id)}>
                      <button
                        type="button"
                        className="flex w-full items-center gap-2 rounded px-2 py-1.5 text-left text-[13px] hover:bg-pm-bg-3"
                        onClick={() => onOpenRequest({ requestId: Number(request.id), folderId })}
                      >
                        <span className={`w-12 shrink-0 text-[10px] font-bold ${methodClassName(method)}`}>{method}</span>
                        <span className="min-w-0 flex-1 truncate text-pm-text">{String(request.name ?? "")}</span>
                        <span className="flex shrink-0 items-center gap-1 text-xs text-pm-muted">
                          <span aria-hidden className="h-1.5 w-1.5 rounded-full" style={{ background: color }} />
                          {projectName} / {folderName}
                        </span>
                      </button>
                    </li>
                  );
                })}
              </ul>
            )}
          </section>
          <section aria-label="Projects" className="rounded-lg border border-pm-border bg-pm-panel p-3">
            <h2 className="mb-2 flex items-center justify-between text-sm font-semibold text-pm-text">
              Projects
              <Button size="sm" variant="light" startContent={<Plus size={12} />} onPress={onAddProject}>
                New
              </Button>
            </h2>
            <ul className="flex flex-col gap-2">
              {projects.map((project) => {
                const folders = Array.isArray(project.folders) ? project.folders : [];
                return (
                  <li key={String(project.id)} className="rounded-md border border-pm-border p-2">
                    <div className="flex items-center gap-2 text-[13px]">
                      <Package size={14} style={{ color: projectColor(project) }} aria-hidden />
                      <span className="min-w-0 flex-1 truncate font-medium text-pm-text">{project.name}</span>
                      <Chip size="sm" variant="flat">
                        {projectCounts.get(project) ?? 0}
                      </Chip>
                    </div>
                    {folders.length > 0 ? (
                      <div className="mt-2 flex flex-wrap items-center gap-1">
                        {folders.slice(0, FOLDER_CHIPS).map((folder) => (
                          <button
                            key={String(folder.id)}
                            type="button"
                            className="rounded-full border border-pm-border px-2 py-0.5 text-xs text-pm-muted hover:text-pm-text"
                            onClick={() => onOpenFolder(Number(folder.id))}
                          >
                            {folder.name}
                          </button>
                        ))}
                        {folders.length > FOLDER_CHIPS ? (
                          <span className="text-xs text-pm-dim">{`+${folders.length - FOLDER_CHIPS} more`}</span>
                        ) : null}
                      </div>
                    ) : null}
                  </li>
                );
              })}
            </ul>
          </section>
        </div>
      )}
      <p className="text-xs text-pm-muted">
        <span className="font-semibold">Tip:</span> Use <code className="font-mono text-pm-text">{"{{VAR_NAME}}"}</code> in URLs, headers
        and bodies — they'll be replaced with environment values when you send the request.
      </p>
    </section>
  );
}

export const WorkspaceOverview = memo(WorkspaceOverviewInner);
