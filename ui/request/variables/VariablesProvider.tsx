// Which variables the variable-aware inputs know: those in effect (offered while typing)
// and every variable of the project (used to colour and look up placeholders).
import { createContext, useContext, useMemo, type ReactNode } from "react";
import type { EnvironmentVariable, Id } from "../../service/records";
import { useWorkspaceDetail } from "../../service/queries";
import { useActiveWorkspace } from "../../workspace/active_workspace";

type VariablesContextValue = {
  environments: EnvironmentVariable[];
  allEnvironments: EnvironmentVariable[];
  projectId: Id | null;
};

const VariablesContext = createContext<VariablesContextValue | null>(null);

type VariablesProviderProps = {
  environments: EnvironmentVariable[];
  allEnvironments?: EnvironmentVariable[];
  projectId?: Id | null;
  children: ReactNode;
};

export function VariablesProvider({ environments, allEnvironments, projectId, children }: VariablesProviderProps) {
  const value = useMemo(
    () => ({ environments, allEnvironments: allEnvironments ?? environments, projectId: projectId ?? null }),
    [environments, allEnvironments, projectId],
  );
  return <VariablesContext.Provider value={value}>{children}</VariablesContext.Provider>;
}

const none: EnvironmentVariable[] = [];

/** The variables in effect; without a provider those of the active workspace's first project. */
export function useActiveVariables(): EnvironmentVariable[] {
  const context = useContext(VariablesContext);
  const workspaceId = useActiveWorkspace().activeId;
  const detail = useWorkspaceDetail(context ? null : workspaceId);
  if (context) return context.environments;
  const workspace = detail.data;
  return workspace?.projects?.[0]?.environments ?? workspace?.environments ?? none;
}

export function useAllVariables(): EnvironmentVariable[] {
  const context = useContext(VariablesContext);
  const active = useActiveVariables();
  return context ? context.allEnvironments : active;
}

export function useVariablesProjectId(): Id | null {
  return useContext(VariablesContext)?.projectId ?? null;
}
