// The frame of the workspace screen: header, live-sync banner, the sidebar in its
// resizable pane, the toolbar, the tab strip, the body and the screen's dialogs.
import { VariablesProvider } from "../../request/variables/VariablesProvider";
import { ResizablePanel } from "../../request/response/ResizablePanel";
import { CollectionSidebar } from "../sidebar/CollectionSidebar";
import { TabStrip } from "../tab_strip/TabStrip";
import { findFolder } from "../tree_helpers";
import { AppHeader } from "../../shell/header/AppHeader";
import { LiveSyncBanner } from "../../service/live/LiveSyncBanner";
import { AutoRequestModal } from "../../features/auto_request/AutoRequestModal";
import { InstalledVersionLabel } from "../../features/updates/InstalledVersionLabel";
import { LoadingScreen } from "./LoadingScreen";
import { WorkspaceDialogs } from "./WorkspaceDialogs";
import { WorkspaceToolbar } from "./WorkspaceToolbar";
import type { WorkspacePageState } from "./useWorkspacePage";

export const SIDEBAR_WIDTH_KEY = "kobu-pm-sidebar-width";

export function WorkspaceScreen({ page }: { page: WorkspacePageState }) {
  const { controller, tabs, env, tree, renderBody, isBootstrapping } = page;
  const { workspace, activeId } = controller;
  const hasWorkspace = activeId !== null && activeId !== undefined;
  const folderSelected = tabs.selection?.kind === "folder" && !!findFolder(workspace, tabs.selection.folderId);
  const extraTab = env.environmentsOpen
    ? {
        id: "env-manager-tab",
        title: "Environments",
        isActive: env.environmentsTabActive,
        onSelect: env.openEnvironmentsManager,
        onClose: env.requestCloseEnvironmentsManager,
      }
    : null;

  return (
    <VariablesProvider
      environments={env.envs}
      allEnvironments={env.allCurrentProjectEnvironments}
      projectId={tabs.currentProjectIdForEnvironments}
    >
      <div className="app-shell fixed inset-0 flex flex-col bg-pm-bg text-pm-text">
        {isBootstrapping ? <LoadingScreen /> : null}
        <AppHeader />
        <LiveSyncBanner />
        <div className="flex min-h-0 flex-1">
          <ResizablePanel
            direction="horizontal"
            defaultSize={300}
            minSize={200}
            maxSize={520}
            storageKey={SIDEBAR_WIDTH_KEY}
            className="h-full shrink-0"
          >
            <div data-tour="sidebar-tree" className="h-full">
              <CollectionSidebar
                workspace={workspace}
                isLoading={controller.isWorkspaceDetailLoading}
                isError={controller.isError}
                selection={tabs.selection}
                expanded={tabs.expanded}
                canPaste={tree.canPasteTree}
                canReorder={controller.canReorderTree}
                isSavingFolderOrder={controller.isSavingFolder}
                onAddProject={tree.handleAddProject}
                onSelectProject={tabs.onSelectProject}
                onSelectFolder={tabs.onSelectFolder}
                onSelectRequest={tabs.onSelectRequest}
                onOpenExample={tabs.onOpenExample}
                onToggle={tabs.onToggle}
                onRenameProject={tree.handleRenameProject}
                onRenameFolder={tree.handleRenameFolder}
                onRenameRequest={tree.handleRenameRequest}
                onRenameExample={tree.handleRenameExample}
                onMoveTreeItem={tree.handleMoveTreeItem}
                onReorderRequests={tree.handleReorderRequests}
                onTreeAction={tree.handleTreeAction}
                onCopySelection={tree.handleCopySelection}
                onPasteSelection={tree.handlePasteSelection}
                onQueueDelete={tree.setTreeDeleteIntent}
              />
            </div>
          </ResizablePanel>
          <main className="flex min-w-0 flex-1 flex-col">
            <WorkspaceToolbar
              workspaceName={controller.activeWorkspaceMeta?.name ?? null}
              hasWorkspace={hasWorkspace}
              isInvited={controller.activeWorkspaceMeta?.isInvited === true}
              activeVariableCount={env.envs.length}
              folderSelected={folderSelected}
              versionLabel={<InstalledVersionLabel />}
              onImport={() => tabs.setImportOpen(true)}
              onEnvironments={env.openEnvironmentsManager}
              onGenerateDocs={() => controller.navigate(`/export-docs?workspace=${encodeURIComponent(String(activeId))}`)}
              onNewRequest={() => tabs.selection?.kind === "folder" && void tree.handleAddRequest(tabs.selection.folderId)}
            />
            <TabStrip
              projectId={tabs.currentProjectIdForEnvironments}
              extraTab={extraTab}
              onCloseTab={tabs.handleCloseTabRequest}
              onSelectTab={tabs.handleTabSelect}
            />
            <div className="flex min-h-0 flex-1 flex-col">{renderBody()}</div>
          </main>
        </div>
        <WorkspaceDialogs page={page} />
        <AutoRequestModal
          isOpen={tabs.autoRequestOpen}
          workspace={workspace}
          workspaceId={activeId ?? null}
          onClose={() => tabs.setAutoRequestOpen(false)}
        />
      </div>
    </VariablesProvider>
  );
}
