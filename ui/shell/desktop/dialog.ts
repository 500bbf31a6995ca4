// Native open, save and message dialogs. A file picked here may then be read and written
// with fs.ts for the rest of the run, wherever it lies.
import { invoke } from "./ipc";

export type DialogFilter = { name: string; extensions: string[] };

export type OpenDialogOptions = {
  multiple?: boolean;
  directory?: boolean;
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
};

export type SaveDialogOptions = {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
};

export type MessageDialogOptions = {
  title?: string;
  kind?: "info" | "warning" | "error";
  okLabel?: string;
};

/** The chosen path (a list with `multiple`), or null when cancelled. */
export function openDialog(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke("dialog.open", options);
}

/** The chosen path, or null when cancelled. */
export function saveDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  return invoke("dialog.save", options);
}

/** True when the user confirmed with the OK button. */
export function messageDialog(message: string, options: MessageDialogOptions = {}): Promise<boolean> {
  return invoke("dialog.message", { message, ...options });
}
