import { UnsavedChangesDialog } from "../../shell/dialogs/UnsavedChangesDialog";
import {
  discardDirtyTabs,
  saveDirtyTabsAndContinue,
  unsavedTabsQuestionClosed,
  UNSAVED_TABS_DESCRIPTION,
  useUnsavedTabsQuestionOpen,
  useUnsavedTabsSaving,
} from "./unsaved_tabs_store";

/** The unsaved-changes question before a project, workspace or screen switch. */
export function UnsavedTabsPrompt() {
  const isOpen = useUnsavedTabsQuestionOpen();
  const isSaving = useUnsavedTabsSaving();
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
