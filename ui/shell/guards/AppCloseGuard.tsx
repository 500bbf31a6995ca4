import { ConfirmDialog } from "../dialogs/ConfirmDialog";
import { useAppCloseGuard } from "./useAppCloseGuard";

/** The question asked before the app goes away over unsaved changes (a restart too). */
export const UNSAVED_CLOSE_QUESTION = {
  title: "Unsaved changes",
  description: "You have unsaved changes in one or more tabs. Closing the app will discard them.",
  confirmLabel: "Close anyway",
  confirmColor: "danger",
  cancelLabel: "Cancel",
} as const;

/** Asks before the window closes over unsaved changes in a visible tab. */
export function AppCloseGuard() {
  const { isAsking, setAsking, isClosingApp, closeAnyway } = useAppCloseGuard();
  return (
    <ConfirmDialog
      isOpen={isAsking}
      {...UNSAVED_CLOSE_QUESTION}
      isConfirmLoading={isClosingApp}
      onOpenChange={setAsking}
      onConfirm={closeAnyway}
    />
  );
}
