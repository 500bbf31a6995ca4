// A page that exists only in builds of mode "test": the variables editor over a fixed
// project, so end-to-end tests can see it before the workspace screen hosts it.
import { useEffect } from "react";
import type { Workspace } from "../../../service/records";
import { EnvironmentsEditor } from "../EnvironmentsEditor";
import { useEnvironmentsState } from "../useEnvironmentsState";
import { VariablesProvider } from "../VariablesProvider";

const workspace = {
  id: 1,
  slug: "team",
  name: "Team",
  environments: [],
  projects: [
    {
      id: 5,
      name: "Shop API",
      color: null,
      folders: [],
      environments: [
        { id: 11, name: "baseUrl", value: "https://api.shop.test" },
        { id: 12, name: "token", value: "" },
        { id: 13, name: "tenant", value: "acme" },
      ],
    },
  ],
} as Workspace;

export default function EnvironmentsTestPage() {
  const state = useEnvironmentsState({
    activeId: 1,
    workspace,
    workspaceIdMatches: true,
    dataUpdatedAt: 1,
    currentProjectIdForEnvironments: 5,
  });
  useEffect(() => {
    document.title = "Environments test";
  }, []);
  return (
    <VariablesProvider environments={state.envs} allEnvironments={state.allCurrentProjectEnvironments} projectId={5}>
      <main className="app-shell flex h-dvh flex-col bg-pm-bg text-pm-text">
        <EnvironmentsEditor
          workspaceId={1}
          projectId={5}
          projectName={state.currentProjectForEnvironments?.name}
          isWorkspaceLoading={false}
          environmentsRevision={state.environmentsRevision}
          environmentsPayload={state.environmentsPayload}
          isEnvironmentActive={state.isEnvironmentActive}
          onToggleEnvironmentActive={state.handleToggleEnvironmentActive}
          onRegisterSaveShortcut={state.registerEnvSaveShortcut}
          onRegisterDiscard={state.registerEnvDiscard}
          onDirtyChange={state.setEnvDirty}
          onSavingChange={state.setEnvSaving}
        />
      </main>
    </VariablesProvider>
  );
}
