// Every dialog the workspace screen owns.
import { ConfirmDialog } from "../../shell/dialogs/ConfirmDialog";
import { ExportDoneDialog } from "../../shell/dialogs/ExportDoneDialog";
import { NamePromptDialog } from "../../shell/dialogs/NamePromptDialog";
import { UnsavedChangesDialog } from "../../shell/dialogs/UnsavedChangesDialog";
import { ImportCollectionDialog } from "../import/ImportCollectionDialog";
import { UnsavedTabsPrompt } from "../tabs/UnsavedTabsPrompt";
import { isExampleTab } from "../tabs/tabs_store";
import { deleteDialogMessage, deleteDialogTitle } from "../tree_helpers";
import type { WorkspacePageState } from "./useWorkspacePage";
import { useNamePromptSubmit } from "./useNamePromptSubmit";

export function WorkspaceDialogs({ page }: { page: WorkspacePageState }) {
  const { controller, tabs, env, editor, tree } = page;
  const submitName = useNamePromptSubmit(page);
  const pendingTab = tabs.pendingCloseTab;
  const intent = tree.treeDeleteIntent;
  const savingTab = controller.updateRequestM.isPending || controller.createRequestM.isPending || controller.updateExampleM.isPending;
  const workspaceName = controller.workspace?.name ?? controller.activeWorkspaceMeta?.name ?? null;

  const confirmDelete = async () => {
    if (!intent) return;
    if (intent.kind === "request") await tree.handleDeleteRequest(intent.folderId, intent.requestId);
    else if (intent.kind === "folder") await tree.handleDeleteFolder(intent.folderId, intent.parent);
    else if (intent.kind === "project") await tree.handleDeleteProject(intent.projectId);
    else await tree.handleDeleteExample({ folderId: intent.folderId, requestId: intent.requestId, exampleId: intent.exampleId });
  };

  return (
    <>
      <ImportCollectionDialog
        isOpen={tabs.importOpen}
        workspaceId={controller.activeId}
        workspaceName={workspaceName}
        onClose={() => tabs.setImportOpen(false)}
      />
      <ExportDoneDialog
        isOpen={tabs.exportDoneOpen}
        filePath={tabs.exportDonePath ?? undefined}
        projectName={tabs.exportDoneProjectName ?? undefined}
        onClose={() => {
          tabs.setExportDoneOpen(false);
          tabs.setExportDonePath(null);
          tabs.setExportDoneProjectName(null);
        }}
      />
      <UnsavedChangesDialog
        isOpen={pendingTab !== null}
        title="Unsaved changes"
        description={
          pendingTab && isExampleTab(pendingTab)
            ? "This example has unsaved changes. Save before closing?"
            : "This request has unsaved changes. Save before closing?"
        }
        isSaving={savingTab}
        onOpenChange={(open) => !open && tabs.setPendingCloseTab(null)}
        onDiscard={() => pendingTab && tabs.discardAndCloseTab(pendingTab)}
        onSaveAndClose={async () => {
          if (!pendingTab) return false;
          const saved = await editor.handleSave(pendingTab);
          if (!saved) return false;
          tabs.performCloseTab(pendingTab);
          return true;
        }}
      />
      <UnsavedChangesDialog
        isOpen={env.pendingCloseEnv}
        title="Unsaved changes"
        description="Environment variables have unsaved changes. Save before closing?"
        isSaving={env.envSaving}
        onOpenChange={(open) => !open && env.setPendingCloseEnv(false)}
        onDiscard={() => {
          env.envDiscardRef.current?.();
          env.closeEnvironmentsManager();
        }}
        onSaveAndClose={async () => {
          const saved = await env.envSaveShortcutRef.current?.();
          if (saved !== true) return false;
          env.closeEnvironmentsManager();
          return true;
        }}
      />
      <ConfirmDialog
        isOpen={intent !== null}
        title={deleteDialogTitle(intent)}
        description={deleteDialogMessage(intent)}
        confirmLabel="Delete"
        confirmColor="danger"
        cancelLabel="Cancel"
        onOpenChange={(open) => !open && tree.setTreeDeleteIntent(null)}
        onConfirm={confirmDelete}
      />
      {tree.namePromptTarget && tree.namePromptConfig ? (
        <NamePromptDialog
          key={JSON.stringify(tree.namePromptTarget)}
          isOpen
          title={tree.namePromptConfig.title}
          description={tree.namePromptConfig.description}
          initialValue={tree.namePromptConfig.initialValue}
          placeholder={tree.namePromptConfig.placeholder}
          submitLabel={tree.namePromptConfig.submitLabel}
          cancelLabel="Cancel"
          isSubmitting={tree.namePromptSubmitPending || controller.duplicateRequestM.isPending || controller.duplicateExampleM.isPending}
          onOpenChange={(open) => !open && tree.setNamePromptTarget(null)}
          onSubmit={submitName}
        />
      ) : null}
      <UnsavedTabsPrompt saveTab={editor.handleSave} />
    </>
  );
}
