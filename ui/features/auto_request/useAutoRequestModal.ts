// The dialog's state: the picked project, its rows (from the history until a run writes
// new ones), the running and stop flags, and the run itself.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Id, Workspace } from "../../service/records";
import { useCreateExample } from "../../service/mutations";
import { settingsSnapshot } from "../../shell/app_settings_store";
import { success } from "../../shell/toasts";
import { readDisabledSet } from "../../request/variables/disabled_variables";
import { mergeAutoRequestHistory, readAutoRequestHistory } from "./auto_request_history";
import { autoRunTexts, runAutoRequests } from "./auto_run";
import { projectVariables } from "./run_one";
import { autoRunProgress, collectRunTargets, idleRows, type AutoRunRow } from "./run_targets";

export type AutoRequestModalProps = {
  isOpen: boolean;
  workspace: Workspace | null | undefined;
  workspaceId: Id | null | undefined;
  onClose: () => void;
};

const present = (id: Id | null | undefined): id is Id => id !== null && id !== undefined && id !== "";

/** The picked project kept while it exists, else the first one, else none. */
export function pickProject(workspace: Workspace | null | undefined, picked: string): string {
  const projects = workspace?.projects ?? [];
  if (picked !== "" && projects.some((p) => Number(p.id) === Number(picked))) return picked;
  return projects.length > 0 ? String(projects[0].id) : "";
}

export function loadProjectRows(workspace: Workspace | null | undefined, workspaceId: Id | null | undefined, projectId: string): AutoRunRow[] {
  if (!workspace || !present(workspaceId) || projectId === "") return [];
  return mergeAutoRequestHistory(readAutoRequestHistory(workspaceId, projectId), idleRows(collectRunTargets(workspace, projectId)));
}

export function useAutoRequestModal({ isOpen, workspace, workspaceId, onClose }: AutoRequestModalProps) {
  const [picked, setPicked] = useState("");
  const [rows, setRows] = useState<AutoRunRow[]>([]);
  const [isRunning, setRunning] = useState(false);
  const stopRef = useRef(false);
  const runningRef = useRef(false);
  const workspaceRef = useRef(workspace);
  workspaceRef.current = workspace;
  const createExample = useCreateExample(workspaceId ?? null);
  const saveRef = useRef(createExample.mutateAsync);
  saveRef.current = createExample.mutateAsync;

  const projects = workspace?.projects;
  useEffect(() => {
    if (isOpen) setPicked((current) => pickProject(workspace, current));
  }, [isOpen, workspace, projects]);

  useEffect(() => {
    if (isOpen && picked !== "" && !isRunning) setRows(loadProjectRows(workspace, workspaceId, picked));
  }, [isOpen, picked, isRunning, workspace, workspaceId]);

  const targets = useMemo(() => collectRunTargets(workspace, picked), [workspace, picked]);

  const chooseProject = useCallback(
    (projectId: string) => {
      if (runningRef.current) return;
      setPicked(projectId);
      setRows(loadProjectRows(workspaceRef.current, workspaceId, projectId));
    },
    [workspaceId],
  );

  const runAll = useCallback(async () => {
    const tree = workspaceRef.current;
    if (!tree || !present(workspaceId) || picked === "" || runningRef.current) return;
    const runTargets = collectRunTargets(tree, picked);
    if (runTargets.length === 0) return;
    stopRef.current = false;
    runningRef.current = true;
    setRunning(true);
    try {
      await runAutoRequests({
        workspaceId,
        projectId: picked,
        targets: runTargets,
        variablesFor: (projectId) => projectVariables(workspaceRef.current, workspaceId, projectId, readDisabledSet()),
        proxy: () => {
          const s = settingsSnapshot();
          return {
            useSystemProxy: s.useSystemProxyForRequests,
            customProxyUrl: s.customProxyUrl ?? "",
            customProxyUsername: s.customProxyUsername ?? "",
            customProxyPassword: s.customProxyPassword ?? "",
          };
        },
        saveExample: (requestId, example) => saveRef.current({ requestId, ...example }),
        isStopped: () => stopRef.current,
        onRows: setRows,
      });
    } finally {
      runningRef.current = false;
      setRunning(false);
      success(autoRunTexts.finished);
    }
  }, [workspaceId, picked]);

  const stop = useCallback(() => {
    stopRef.current = true;
  }, []);

  const close = useCallback(() => {
    stopRef.current = true;
    onClose();
  }, [onClose]);

  return {
    projects: projects ?? [],
    picked,
    chooseProject,
    rows,
    targets,
    isRunning,
    progress: autoRunProgress(rows, targets.length),
    runAll,
    stop,
    close,
  };
}
