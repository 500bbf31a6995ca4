import { Button, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader } from "@heroui/react";
import { CheckCircle2, FolderOpen, Info } from "lucide-react";
import { isDesktop } from "../desktop";
import { revealInFolder } from "../files/reveal_in_folder";

export type ExportDoneDialogProps = {
  isOpen: boolean;
  filePath?: string;
  projectName?: string;
  entityLabel?: string;
  onClose(): void;
};

/** Tells where an export went and how it can be brought back. */
export function ExportDoneDialog({ isOpen, filePath, projectName, entityLabel = "Project", onClose }: ExportDoneDialogProps) {
  return (
    <Modal
      isOpen={isOpen}
      placement="center"
      classNames={{ base: "bg-pm-bg-2 text-pm-text" }}
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
    >
      <ModalContent>
        <ModalHeader className="flex items-center gap-2">
          <CheckCircle2 aria-hidden width={18} height={18} className="text-success" />
          <span>{`${entityLabel} exported`}</span>
        </ModalHeader>
        <ModalBody className="gap-3 text-[13px]">
          {projectName ? (
            <p>
              <span className="font-medium">{projectName}</span> was saved successfully.
            </p>
          ) : null}
          {filePath ? (
            <p
              aria-label="Saved file"
              className="rounded-md border border-pm-border bg-pm-bg-3 px-2 py-1.5 font-mono text-xs break-all"
            >
              {filePath}
            </p>
          ) : null}
          <div role="note" className="flex gap-2 rounded-md border border-pm-border bg-pm-bg-3 p-3 text-pm-muted">
            <Info aria-hidden width={16} height={16} className="mt-0.5 shrink-0" />
            <ul className="list-disc space-y-1 pl-4">
              <li>{`Keep this file as a backup of your ${entityLabel.toLowerCase()}.`}</li>
              <li>
                To restore or move it, use <strong>Import collection</strong> in the workspace toolbar.
              </li>
              <li>You can edit the JSON in any editor if you need to adjust environments or requests outside the app.</li>
            </ul>
          </div>
        </ModalBody>
        <ModalFooter>
          {isDesktop && filePath ? (
            <Button
              variant="flat"
              startContent={<FolderOpen aria-hidden width={16} height={16} />}
              onPress={() => void revealInFolder(filePath)}
            >
              Open folder
            </Button>
          ) : null}
          <Button color="primary" onPress={onClose}>
            Done
          </Button>
        </ModalFooter>
      </ModalContent>
    </Modal>
  );
}
