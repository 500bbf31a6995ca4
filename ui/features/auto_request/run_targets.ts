// What one run goes through: every saved request of a project in tree order, and the
// rows that carry each request's outcome.
import type { Folder, SavedRequest, Workspace } from "../../service/records";
import { findProject } from "../../workspace/tree_helpers";

export type AutoRunTarget = {
  requestId: number;
  folderId: number;
  projectId: number;
  request: SavedRequest;
};

export type AutoRequestStatus = "idle" | "running" | "success" | "error" | "skipped";

export type AutoRunRow = {
  target: AutoRunTarget;
  status: AutoRequestStatus;
  statusCode: number | null;
  message: string | null;
  durationMs: number | null;
};

/** Each folder's own requests first, then its child folders, depth first, in stored order. */
export function collectRunTargets(workspace: Workspace | null | undefined, projectId: unknown): AutoRunTarget[] {
  if (!workspace) return [];
  const project = findProject(workspace, projectId);
  if (!project) return [];
  const targets: AutoRunTarget[] = [];
  const visit = (folder: Folder) => {
    for (const request of folder.requests ?? []) {
      targets.push({ requestId: Number(request.id), folderId: Number(folder.id), projectId: Number(project.id), request });
    }
    for (const child of folder.children ?? []) visit(child);
  };
  for (const folder of project.folders ?? []) visit(folder);
  return targets;
}

export function idleRow(target: AutoRunTarget): AutoRunRow {
  return { target, status: "idle", statusCode: null, message: null, durationMs: null };
}

export function idleRows(targets: readonly AutoRunTarget[]): AutoRunRow[] {
  return targets.map(idleRow);
}

export type AutoRunProgress = { done: number; total: number; percent: number };

export function autoRunProgress(rows: readonly AutoRunRow[], targetCount: number): AutoRunProgress {
  const done = rows.filter((r) => r.status === "success" || r.status === "error" || r.status === "skipped").length;
  const percent = rows.length === 0 ? 0 : Math.round((done * 100) / rows.length);
  return { done, total: rows.length > 0 ? rows.length : targetCount, percent };
}
