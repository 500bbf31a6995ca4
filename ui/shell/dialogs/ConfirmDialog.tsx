import { Button, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader } from "@heroui/react";
import type { ButtonProps } from "@heroui/react";
import { useEffect, useRef } from "react";
import { DIALOG_DESCRIPTION_CLASS, isPlainEnter, SMALL_DIALOG_PROPS, smallDialogClassNames } from "./dialog_look";

export type ConfirmDialogProps = {
  isOpen: boolean;
  title: string;
  description?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  confirmColor?: ButtonProps["color"];
  isConfirmLoading?: boolean;
  onOpenChange(open: boolean): void;
  onConfirm(): unknown;
};

/** A yes/no question; a failing `onConfirm` leaves it open for the caller to report. */
export function ConfirmDialog({
  isOpen,
  title,
  description,
  confirmLabel = "Confirm",
  cancelLabel = "Cancel",
  confirmColor = "danger",
  isConfirmLoading = false,
  onOpenChange,
  onConfirm,
}: ConfirmDialogProps) {
  const latest = useRef({ onConfirm, onOpenChange });
  latest.current = { onConfirm, onOpenChange };

  const confirm = async () => {
    try {
      await latest.current.onConfirm();
    } catch {
      return;
    }
    latest.current.onOpenChange(false);
  };
  const confirmRef = useRef(confirm);
  confirmRef.current = confirm;

  useEffect(() => {
    if (!isOpen || isConfirmLoading) return;
    // Captured before the dialog's buttons see the key, so Enter on a focused "Cancel"
    // confirms once instead of also pressing that button.
    const onKey = (e: KeyboardEvent) => {
      if (!isPlainEnter(e)) return;
      e.preventDefault();
      e.stopPropagation();
      void confirmRef.current();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [isOpen, isConfirmLoading]);

  return (
    <Modal
      {...SMALL_DIALOG_PROPS}
      isOpen={isOpen}
      onOpenChange={(open) => {
        if (!open && isConfirmLoading) return;
        onOpenChange(open);
      }}
      isDismissable={!isConfirmLoading}
      isKeyboardDismissDisabled={isConfirmLoading}
      classNames={smallDialogClassNames("max-w-[400px]")}
    >
      <ModalContent>
        <ModalHeader>{title}</ModalHeader>
        {description ? (
          <ModalBody>
            <p className={DIALOG_DESCRIPTION_CLASS}>{description}</p>
          </ModalBody>
        ) : null}
        <ModalFooter>
          <Button size="sm" variant="flat" isDisabled={isConfirmLoading} onPress={() => onOpenChange(false)}>
            {cancelLabel}
          </Button>
          <Button size="sm" color={confirmColor} isLoading={isConfirmLoading} onPress={() => void confirm()}>
            {confirmLabel}
          </Button>
        </ModalFooter>
      </ModalContent>
    </Modal>
  );
}
