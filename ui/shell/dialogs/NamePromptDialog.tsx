import { Button, Input, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader } from "@heroui/react";
import { useEffect, useState } from "react";
import { error as errorToast } from "../toasts";
import { DIALOG_DESCRIPTION_CLASS, SMALL_DIALOG_PROPS, smallDialogClassNames } from "./dialog_look";

export type NamePromptDialogProps = {
  isOpen: boolean;
  title: string;
  description?: string;
  initialValue?: string;
  placeholder?: string;
  submitLabel?: string;
  cancelLabel?: string;
  isSubmitting?: boolean;
  onOpenChange(open: boolean): void;
  onSubmit(name: string): unknown;
};

/** Asks for one name; submits it trimmed, refuses an empty one. */
export function NamePromptDialog({
  isOpen,
  title,
  description,
  initialValue = "",
  placeholder = "Name",
  submitLabel = "Create",
  cancelLabel = "Cancel",
  isSubmitting = false,
  onOpenChange,
  onSubmit,
}: NamePromptDialogProps) {
  const [value, setValue] = useState(initialValue);

  useEffect(() => {
    if (isOpen) setValue(initialValue);
  }, [isOpen, initialValue]);

  const submit = async () => {
    const name = value.trim();
    if (!name) {
      errorToast("Name is required");
      return;
    }
    try {
      await onSubmit(name);
    } catch {
      return;
    }
    onOpenChange(false);
  };

  return (
    <Modal
      {...SMALL_DIALOG_PROPS}
      isOpen={isOpen}
      onOpenChange={(open) => {
        if (!open && isSubmitting) return;
        onOpenChange(open);
      }}
      isDismissable={!isSubmitting}
      isKeyboardDismissDisabled={isSubmitting}
      classNames={smallDialogClassNames("max-w-[420px]")}
    >
      <ModalContent>
        <form
          onSubmit={(e) => {
            e.preventDefault();
            if (!isSubmitting) void submit();
          }}
        >
          <ModalHeader>{title}</ModalHeader>
          <ModalBody>
            {description ? <p className={DIALOG_DESCRIPTION_CLASS}>{description}</p> : null}
            <Input
              autoFocus
              size="sm"
              aria-label={placeholder}
              placeholder={placeholder}
              value={value}
              onValueChange={setValue}
              isDisabled={isSubmitting}
            />
          </ModalBody>
          <ModalFooter>
            <Button size="sm" variant="flat" isDisabled={isSubmitting} onPress={() => onOpenChange(false)}>
              {cancelLabel}
            </Button>
            <Button size="sm" color="primary" type="submit" isLoading={isSubmitting}>
              {submitLabel}
            </Button>
          </ModalFooter>
        </form>
      </ModalContent>
    </Modal>
  );
}
