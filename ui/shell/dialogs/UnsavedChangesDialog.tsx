import { Button, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader } from "@heroui/react";
import { useEffect, useRef } from "react";
import { DIALOG_DESCRIPTION_CLASS, SMALL_DIALOG_PROPS, smallDialogClassNames } from "./dialog_look";

export type UnsavedChangesDialogProps = {
  isOpen: boolean;
  title?: string;
  description?: string;
  isSaving?: boolean;
  onOpenChange(open: boolean): void;
  /** Exactly false keeps the dialog open. */
  onSaveAndClose(): unknown;
  onDiscard(): void;
};

/** "Cancel", "Discard" or "Save & Close" for a tab that holds unsaved changes. */
export function UnsavedChangesDialog({
  isOpen,
  title = "Unsaved changes",
  description = "This tab has changes that have not been saved. Save before closing?",
  isSaving = false,
  onOpenChange,
  onSaveAndClose,
  onDiscard,
}: UnsavedChangesDialogProps) {
  // Set by "Discard" and kept until the caller has actually closed the dialog, so that
  // the discard runs once, as the close ends, and never for a close of another kind.
  const discarding = useRef(false);
  const latestDiscard = useRef(onDiscard);
  latestDiscard.current = onDiscard;

  useEffect(() => {
    if (isOpen || !discarding.current) return;
    discarding.current = false;
    latestDiscard.current();
  }, [isOpen]);

  const cancel = () => {
    discarding.current = false;
    onOpenChange(false);
  };
  const discard = () => {
    discarding.current = true;
    onOpenChange(false);
  };
  const saveAndClose = async () => {
    let result: unknown;
    try {
      result = await onSaveAndClose();
    } catch {
      return;
    }
    if (result === false) return;
    discarding.current = false;
    onOpenChange(false);
  };

  return (
    <Modal
      {...SMALL_DIALOG_PROPS}
      isOpen={isOpen}
      onOpenChange={(open) => {
        if (open) return onOpenChange(true);
        if (!isSaving) cancel();
      }}
      isDismissable={!isSaving}
      isKeyboardDismissDisabled={isSaving}
      classNames={smallDialogClassNames("max-w-[420px]")}
    >
      <ModalContent>
        <ModalHeader>{title}</ModalHeader>
        <ModalBody>
          <p className={DIALOG_DESCRIPTION_CLASS}>{description}</p>
        </ModalBody>
        <ModalFooter>
          <Button size="sm" variant="flat" isDisabled={isSaving} onPress={cancel}>
            Cancel
          </Button>
          <Button size="sm" variant="flat" color="danger" isDisabled={isSaving} onPress={discard}>
            Discard
          </Button>
          <Button size="sm" color="primary" isLoading={isSaving} onPress={() => void saveAndClose()}>
            Save &amp; Close
          </Button>
        </ModalFooter>
      </ModalContent>
    </Modal>
  );
}
