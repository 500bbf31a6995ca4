// Imports a collection (Postman v2.1 JSON) into the active workspace, from a picked or
// dropped file or from pasted text.
import { Button, Chip, Modal, ModalBody, ModalContent, ModalFooter, ModalHeader, Tab, Tabs } from "@heroui/react";
import { FileJson, UploadCloud, X } from "lucide-react";
import { useImportCollectionDialog, type ImportCollectionDialogProps, type ImportMode } from "./useImportCollectionDialog";

const PLACEHOLDER = '{ "info": { "name": "My Collection", "_postman_id": "..." }, ... }';

export function ImportCollectionDialog(props: ImportCollectionDialogProps) {
  const d = useImportCollectionDialog(props);
  const title = props.workspaceName ? `Into ${props.workspaceName}` : "Import JSON";
  return (
    <Modal
      isOpen={props.isOpen}
      placement="center"
      backdrop="blur"
      size="xl"
      isDismissable={!d.isImporting}
      isKeyboardDismissDisabled={d.isImporting}
      hideCloseButton={d.isImporting}
      onOpenChange={(open) => !open && d.close()}
    >
      <ModalContent>
        <ModalHeader className="flex flex-col items-start gap-1">
          <Chip size="sm" variant="flat" color="primary">
            Import collection
          </Chip>
          <span className="text-[15px] font-semibold">{title}</span>
          <span className="text-xs font-normal text-pm-muted">
            Postman v2.1 JSON sent as request body to <code className="font-mono">workspace/{"{workspace}"}/import</code>
          </span>
        </ModalHeader>
        <ModalBody className="gap-3">
          <Tabs
            aria-label="Import source"
            size="sm"
            selectedKey={d.mode}
            onSelectionChange={(key) => d.setMode(String(key) as ImportMode)}
          >
            <Tab key="file" title="Upload file" />
            <Tab key="paste" title="Paste JSON" />
          </Tabs>
          {d.mode === "file" ? (
            <>
              <button
                type="button"
                data-drag-over={d.isDragOver ? "true" : "false"}
                data-ready={d.file ? "true" : "false"}
                className="flex flex-col items-center gap-1 rounded-lg border border-dashed border-pm-border px-4 py-8 text-center text-pm-muted data-[drag-over=true]:border-pm-orange data-[drag-over=true]:bg-pm-bg-3 data-[ready=true]:border-success"
                onClick={() => d.fileInput.current?.click()}
                onDragOver={(e) => {
                  e.preventDefault();
                  d.setDragOver(true);
                }}
                onDragLeave={() => d.setDragOver(false)}
                onDrop={(e) => {
                  e.preventDefault();
                  d.setDragOver(false);
                  void d.pickFile(e.dataTransfer?.files?.[0]);
                }}
              >
                <UploadCloud size={28} aria-hidden />
                <span className="text-sm font-medium text-pm-text">{d.file ? "File ready to import" : "Drop your collection here"}</span>
                <span className="text-xs">{d.file ? "Click to swap with a different file" : "or click to browse — .json files only"}</span>
              </button>
              <input
                ref={d.fileInput}
                type="file"
                accept=".json,application/json"
                aria-label="Collection file"
                className="hidden"
                onChange={(e) => void d.pickFile(e.target.files?.[0])}
              />
              {d.file ? (
                <div className="flex items-center gap-2 text-xs text-pm-muted">
                  <FileJson size={14} aria-hidden />
                  <span className="truncate text-pm-text">{d.file.name}</span>
                  {d.file.size ? <span>{d.file.size}</span> : null}
                  <button type="button" aria-label="Remove file" className="ml-auto rounded p-0.5 hover:bg-pm-bg-3" onClick={d.reset}>
                    <X size={12} />
                  </button>
                </div>
              ) : null}
            </>
          ) : (
            <textarea
              aria-label="Collection JSON"
              placeholder={PLACEHOLDER}
              value={d.text}
              onChange={(e) => d.setText(e.target.value)}
              className="h-56 w-full resize-none rounded-md border border-pm-border bg-pm-input p-2 font-mono text-xs text-pm-text outline-none"
            />
          )}
          <p className="text-xs text-pm-muted">
            Supports <span className="font-medium text-pm-text">Postman v2.1</span> collections. OpenAPI and Insomnia formats are not
            supported.
          </p>
          {d.errorMessage ? (
            <p role="alert" className="whitespace-pre-line rounded-md border border-danger/40 bg-danger/10 p-2 text-xs text-danger">
              {d.errorMessage}
            </p>
          ) : null}
        </ModalBody>
        <ModalFooter className="items-center">
          <span className="mr-auto text-xs text-pm-dim">Collection stays in your workspace</span>
          <Button size="sm" variant="flat" isDisabled={d.isImporting} onPress={d.close}>
            Cancel
          </Button>
          <Button size="sm" color="primary" isDisabled={!d.canImport} isLoading={d.isImporting} onPress={() => void d.submit()}>
            Import
          </Button>
        </ModalFooter>
      </ModalContent>
    </Modal>
  );
}
