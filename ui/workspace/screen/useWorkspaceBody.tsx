// What the main area below the tab strip shows, first match wins: the environments
// editor, the page without a workspace, a skeleton, the active tab's editor, or an
// overview of the selection.
import { useCallback } from "react";
import type { RequestExample } from "../../service/records";
import type { useRequestEditor } from "../../request/send/useRequestEditor";
import type { useEnvironmentsState } from "../../request/variables/useEnvironmentsState";
import { EnvironmentsEditor } from "../../request/variables/EnvironmentsEditor";
import type { WorkspaceController } from "../workspace_controller";
import type { TabController } from "../tabs/useTabController";
import type { TreeActions } from "../tree_actions/useTreeActions";
import { findFolder, findProject } from "../tree_helpers";
import { FolderOverview } from "../overview/FolderOverview";
import { ProjectOverview } from "../overview/ProjectOverview";
import { WorkspaceOverview } from "../overview/WorkspaceOverview";
import { BodySkeleton } from "./LoadingScreen";
import { EditorBody } from "./EditorBody";
import { NoWorkspacePage } from "./NoWorkspacePage";

export type WorkspaceBodyInputs = {
  controller: WorkspaceController;
  tabs: TabController;
  env: ReturnType<typeof useEnvironmentsState>;
  editor: ReturnType<typeof useRequestEditor>;
  tree: TreeActions;
  activeExample: RequestExample | null;
};

export function useWorkspaceBody(inputs: WorkspaceBodyInputs) {
  const { controller, tabs, env, editor, tree, activeExample } = inputs;
  const renderBody = useCallback(() => {
    const { workspace } = controller;
    if (env.environmentsOpen && env.environmentsTabActive) {
      const project = env.currentProjectForEnvironments;
      return (
        <EnvironmentsEditor
          workspaceId={controller.activeId}
          projectId={tabs.currentProjectIdForEnvironments}
          projectName={project?.name ?? null}
          isWorkspaceLoading={controller.isWorkspaceDetailLoading}
          environmentsRevision={env.environmentsRevision}
          environmentsPayload={env.environmentsPayload}
          isEnvironmentActive={env.isEnvironmentActive}
          onToggleEnvironmentActive={env.handleToggleEnvironmentActive}
          onRegisterSaveShortcut={env.registerEnvSaveShortcut}
          onRegisterDiscard={env.registerEnvDiscard}
          onDirtyChange={env.setEnvDirty}
          onSavingChange={env.setEnvSaving}
        />
      );
    }
    if (controller.activeId === null || controller.activeId === undefined) return <NoWorkspacePage />;
    if (controller.isWorkspaceDetailLoading) return <BodySkeleton />;
    const tab = tabs.activeTabForCurrentProject;
    if (tab && tab.request) {
      return <EditorBody tab={tab} controller={controller} tabs={tabs} editor={editor} activeExample={activeExample} />;
    }
    const selection = tabs.selection;
    if (selection?.kind === "project") {
      const project = findProject(workspace, selection.projectId);
      if (project) {
        return (
          <ProjectOverview
            project={project}
            onAddFolder={() => tree.handleAddFolderToProject(project.id)}
            onSelectFolder={(id) => tabs.onSelectFolder(id)}
          />
        );
      }
    }
    if (selection?.kind === "folder") {
      const folder = findFolder(workspace, selection.folderId);
      if (folder) {
        return (
          <FolderOverview
            folder={folder}
            onAddRequest={() => void tree.handleAddRequest(folder.id)}
            onAddSubFolder={() => tree.handleAddChildFolder(folder.id)}
            onOpenRequest={(requestId) => tabs.onSelectRequest({ requestId, folderId: Number(folder.id) })}
          />
        );
      }
    }
    return (
      <WorkspaceOverview
        workspace={workspace}
        onAddProject={tree.handleAddProject}
        onOpenEnvironments={env.openEnvironmentsManager}
        onOpenFolder={(id) => tabs.onSelectFolder(id)}
        onOpenRequest={(ref) => tabs.onSelectRequest(ref)}
      />
    );
  }, [controller, tabs, env, editor, tree, activeExample]);
  return { renderBody };
}
