// State of the import dialog: the text (pasted or loaded from a file), its check, the
// desktop window's file drops while the dialog is open, and the import call.
import { useEffect, useRef, useState } from "react";
import { errorText } from "../../service/api_client";
import { useImportCollection } from "../../service/mutations";
import { isDesktop } from "../../shell/desktop/ipc";
import { readTextFile } from "../../shell/desktop/fs";
import { onDragDropEvent } from "../../shell/desktop/window";
import { error as toastError, success as toastSuccess } from "../../shell/toasts";
import { droppedFileName, inheritBearerAuth, isJsonName, parseCollectionText, sizeLabel } from "./import_collection";

export type ImportMode = "file" | "paste";

export type ImportCollectionDialogProps = {
  isOpen: boolean;
  workspaceId: number | string | null | undefined;
  workspaceName?: string | null;
  onClose: () => void;
};

const messageOf = (failure: unknown) => (failure instanceof Error && failure.message ? failure.message : "Invalid JSON");

export function useImportCollectionDialog({ isOpen, workspaceId, onClose }: ImportCollectionDialogProps) {
  const [text, setTextState] = useState("");
  const [errorMessage, setErrorMessage] = useState<string | null>(null);
  const [mode, setMode] = useState<ImportMode>("file");
  const [file, setFile] = useState<{ name: string; size: string | null } | null>(null);
  const [isDragOver, setDragOver] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const importM = useImportCollection(workspaceId ?? null);

  const load = (contents: string, name: string, bytes?: number) => {
    setFile({ name, size: sizeLabel(bytes) });
    setTextState(contents);
    try {
      parseCollectionText(contents);
      setErrorMessage(null);
    } catch (failure) {
      setErrorMessage(messageOf(failure));
    }
  };

  const reset = () => {
    setTextState("");
    setErrorMessage(null);
    setFile(null);
    setMode("file");
    if (fileInput.current) fileInput.current.value = "";
  };

  // File drops onto the desktop window, only while the dialog is open.
  useEffect(() => {
    if (!isOpen || !isDesktop) return;
    let live = true;
    const stop = onDragDropEvent((event) => {
      if (!live) return;
      if (event.type === "enter" || event.type === "over") return setDragOver(true);
      setDragOver(false);
      if (event.type !== "drop") return;
      const path = event.paths.find(isJsonName);
      if (!path) return toastError("Please drop a .json file.");
      readTextFile(path).then(
        (contents) => live && load(contents, droppedFileName(path)),
        () => live && toastError("Could not read the dropped file."),
      );
    });
    return () => {
      live = false;
      stop();
      setDragOver(false);
    };
  }, [isOpen]);

  const pickFile = async (picked: File | null | undefined) => {
    if (!picked) return;
    if (!isJsonName(picked.name)) return toastError("Please choose a .json file.");
    load(await picked.text(), picked.name, picked.size);
  };

  const setText = (value: string) => {
    setTextState(value);
    setErrorMessage(null);
  };

  const submit = async () => {
    if (workspaceId === null || workspaceId === undefined) return toastError("Select a workspace first.");
    try {
      const collection = inheritBearerAuth(parseCollectionText(text));
      await importM.mutateAsync(collection);
    } catch (failure) {
      const message = errorText(failure);
      setErrorMessage(message);
      toastError(message);
      return;
    }
    toastSuccess("Collection imported");
    reset();
    onClose();
  };

  const close = () => {
    if (importM.isPending) return;
    reset();
    onClose();
  };

  const canImport = workspaceId !== null && workspaceId !== undefined && text.trim() !== "" && !importM.isPending;

  return {
    text,
    setText,
    errorMessage,
    mode,
    setMode,
    file,
    isDragOver,
    setDragOver,
    fileInput,
    pickFile,
    reset,
    submit,
    close,
    canImport,
    isImporting: importM.isPending,
  };
}
