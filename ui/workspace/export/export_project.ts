// Saving one project, exactly as the service exports it, to a JSON file the user picks.
import { useCallback } from "react";
import { errorText } from "../../service/api_client";
import { useExportProject } from "../../service/mutations";
import type { Workspace } from "../../service/records";
import { saveJsonFile } from "../../shell/files/save_json_file";
import { error as toastError, success as toastSuccess } from "../../shell/toasts";
import { findProject } from "../tree_helpers";

export type ExportDone = (filePath: string, projectName: string) => void;

export function exportFileName(projectName: string | null | undefined): string {
  return `${projectName ?? "project"}-export.json`;
}

/** Resolves once the file is saved, the dialog was cancelled, or the failure was shown. */
export async function exportProjectToFile(
  projectId: number,
  tree: Workspace | null | undefined,
  fetchExport: (projectId: number) => Promise<unknown>,
  onExported: ExportDone,
): Promise<void> {
  const name = findProject(tree, projectId)?.name ?? null;
  try {
    const data = await fetchExport(projectId);
    const saved = await saveJsonFile(exportFileName(name), data);
    if (saved.status === "cancelled") return;
    onExported(saved.path, name ?? "project");
    toastSuccess("Project exported");
  } catch (failure) {
    toastError(errorText(failure));
  }
}

export function useExportProjectToFile(workspaceId: number | string | null | undefined, tree: Workspace | null | undefined, onExported: ExportDone) {
  const exportM = useExportProject(workspaceId ?? null);
  const { mutateAsync } = exportM;
  const run = useCallback(
    (projectId: number) => exportProjectToFile(projectId, tree, (id) => mutateAsync(id), onExported),
    [tree, mutateAsync, onExported],
  );
  return { exportProjectToFile: run, isExporting: exportM.isPending };
}
