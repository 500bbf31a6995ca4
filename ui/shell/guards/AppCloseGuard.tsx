import { ConfirmDialog } from "../dialogs/ConfirmDialog";
import { useAppCloseGuard } from "./useAppCloseGuard";

/** Asks before the window closes over unsaved changes in a visible tab. */
export function AppCloseGuard() {
  const { isAsking, setAsking, isClosingApp, closeAnyway } = useAppCloseGuard();
  return (
    <ConfirmDialog
      isOpen={isAsking}
      title="Unsaved changes"
      description="You have unsaved changes in one or more tabs. Closing the app will discard them."
      confirmLabel="Close anyway"
      confirmColor="danger"
      cancelLabel="Cancel"
      isConfirmLoading={isClosingApp}
      onOpenChange={setAsking}
      onConfirm={closeAnyway}
    />
  );
}
