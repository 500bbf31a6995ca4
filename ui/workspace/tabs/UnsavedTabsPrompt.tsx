import { useEffect } from "react";
import { UnsavedChangesDialog } from "../../shell/dialogs/UnsavedChangesDialog";
import {
  discardDirtyTabs,
  registerTabSaver,
  type SaveTab,
  saveDirtyTabsAndContinue,
  UNSAVED_TABS_DESCRIPTION,
  unsavedTabsQuestionClosed,
  useUnsavedTabsQuestionOpen,
  useUnsavedTabsSaving,
} from "./unsaved_tabs_store";

/**
 * The unsaved-changes question before a project, workspace or screen switch. `saveTab`
 * (the editor's save of one tab) is what "Save & Close" runs for every dirty tab.
 */
export function UnsavedTabsPrompt({ saveTab }: { saveTab?: SaveTab }) {
  const isOpen = useUnsavedTabsQuestionOpen();
  const isSaving = useUnsavedTabsSaving();
  useEffect(() => (saveTab ? registerTabSaver(saveTab) : undefined), [saveTab]);
  return (
    <UnsavedChangesDialog
      isOpen={isOpen}
      description={UNSAVED_TABS_DESCRIPTION}
      isSaving={isSaving}
      onOpenChange={(open) => {
        if (!open) unsavedTabsQuestionClosed();
      }}
      onSaveAndClose={saveDirtyTabsAndContinue}
      onDiscard={discardDirtyTabs}
    />
  );
}
