// The state around the project variables: which of them are in effect on this device,
// and the "Environments" tab of the workspace screen with its editor's save and discard.
import { useCallback, useMemo, useRef, useState } from "react";
import type { EnvironmentVariable, Id, Project, Workspace } from "../../service/records";
import { findProject } from "../../workspace/tree_helpers";
import { isDisabled, readDisabledSet, withVariableActive, writeDisabledSet, type DisabledSet } from "./disabled_variables";
import { variablesPayload } from "./variable_rows";

export type EnvironmentsStateInputs = {
  activeId: Id | null | undefined;
  workspace: Workspace | null | undefined;
  workspaceIdMatches: boolean;
  dataUpdatedAt: number;
  currentProjectIdForEnvironments: Id | null | undefined;
};

type SaveOperation = () => Promise<boolean>;
type DiscardOperation = () => void;

const none: EnvironmentVariable[] = [];
const present = (id: Id | null | undefined): id is Id => id !== null && id !== undefined && id !== "";

export function useEnvironmentsState(inputs: EnvironmentsStateInputs) {
  const { activeId, workspace, workspaceIdMatches, dataUpdatedAt, currentProjectIdForEnvironments: projectId } = inputs;
  const [disabled, setDisabled] = useState<DisabledSet>(() => readDisabledSet());
  const [environmentsOpen, setEnvironmentsOpen] = useState(false);
  const [environmentsTabActive, setEnvironmentsTabActive] = useState(false);
  const [envDirty, setEnvDirty] = useState(false);
  const [envSaving, setEnvSaving] = useState(false);
  const [pendingCloseEnv, setPendingCloseEnv] = useState(false);
  const envSaveShortcutRef = useRef<SaveOperation | null>(null);
  const envDiscardRef = useRef<DiscardOperation | null>(null);

  const currentProjectForEnvironments: Project | null = useMemo(
    () => (workspace && present(projectId) ? findProject(workspace, projectId) : null),
    [workspace, projectId],
  );
  const allCurrentProjectEnvironments = currentProjectForEnvironments?.environments ?? none;
  const workspaceKey = present(activeId) ? activeId : null;
  const projectKey = present(projectId) ? projectId : null;

  const isEnvironmentActive = useCallback(
    (variableId: Id) => !isDisabled(disabled, workspaceKey, projectKey, variableId),
    [disabled, workspaceKey, projectKey],
  );
  const envs = useMemo(
    () => allCurrentProjectEnvironments.filter((v) => !isDisabled(disabled, workspaceKey, projectKey, v.id)),
    [allCurrentProjectEnvironments, disabled, workspaceKey, projectKey],
  );

  const handleToggleEnvironmentActive = useCallback(
    (variableId: Id, active: boolean) => {
      if (workspaceKey === null || projectKey === null) return;
      setDisabled((set) => {
        const next = withVariableActive(set, workspaceKey, projectKey, variableId, active);
        writeDisabledSet(next);
        return next;
      });
    },
    [workspaceKey, projectKey],
  );

  const environmentsPayload = useMemo(
    () => (workspaceIdMatches ? variablesPayload(allCurrentProjectEnvironments) : ""),
    [workspaceIdMatches, allCurrentProjectEnvironments],
  );

  const openEnvironmentsManager = useCallback(() => {
    setEnvironmentsOpen(true);
    setEnvironmentsTabActive(true);
  }, []);
  const closeEnvironmentsManager = useCallback(() => {
    setEnvironmentsOpen(false);
    setEnvironmentsTabActive(false);
    setPendingCloseEnv(false);
    setEnvDirty(false);
  }, []);
  const requestCloseEnvironmentsManager = useCallback(() => {
    if (envDirty) setPendingCloseEnv(true);
    else closeEnvironmentsManager();
  }, [envDirty, closeEnvironmentsManager]);

  const registerEnvSaveShortcut = useCallback((save: SaveOperation | null) => {
    envSaveShortcutRef.current = save;
  }, []);
  const registerEnvDiscard = useCallback((discard: DiscardOperation | null) => {
    envDiscardRef.current = discard;
  }, []);

  return {
    environmentsOpen,
    environmentsTabActive,
    setEnvironmentsTabActive,
    envDirty,
    setEnvDirty,
    envSaving,
    setEnvSaving,
    pendingCloseEnv,
    setPendingCloseEnv,
    currentProjectForEnvironments,
    allCurrentProjectEnvironments,
    envs,
    isEnvironmentActive,
    handleToggleEnvironmentActive,
    environmentsPayload,
    environmentsRevision: dataUpdatedAt,
    openEnvironmentsManager,
    closeEnvironmentsManager,
    resetEnvironmentsState: closeEnvironmentsManager,
    requestCloseEnvironmentsManager,
    registerEnvSaveShortcut,
    envSaveShortcutRef,
    registerEnvDiscard,
    envDiscardRef,
  };
}

export type EnvironmentsState = ReturnType<typeof useEnvironmentsState>;
