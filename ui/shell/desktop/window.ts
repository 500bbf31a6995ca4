// The window `main`: close, the close request the page may cancel, focusability, and
// file drops reported by the shell.
import { invoke, listen } from "./ipc";

export type CloseRequestedEvent = {
  preventDefault(): void;
  isPreventDefault(): boolean;
};

/** Asks the window to close; the request passes through onCloseRequested first. */
export function closeWindow(): Promise<void> {
  return invoke("window.close");
}

/** Not granted to the page: always refused ("Command window.destroy not allowed by ACL"). */
export function destroyWindow(): Promise<void> {
  return invoke("window.destroy");
}

/** Not granted to the page: always refused. */
export function setFocusable(value: boolean): Promise<void> {
  return invoke("window.set_focusable", { value });
}

/**
 * Runs `handler` for each close request (the close button, closeWindow). Unless it calls
 * preventDefault, the shell's follow-up is to destroy the window, which the grants refuse:
 * that refusal surfaces as an unhandled rejection, which the front end filters.
 */
export function onCloseRequested(
  handler: (event: CloseRequestedEvent) => void | Promise<void>,
): () => void {
  return listen("window.close-requested", async () => {
    let prevented = false;
    const event: CloseRequestedEvent = {
      preventDefault: () => {
        prevented = true;
      },
      isPreventDefault: () => prevented,
    };
    await handler(event);
    if (!prevented) void destroyWindow();
  });
}

export type DropPosition = { x: number; y: number };

export type DragDropEvent =
  | { type: "enter"; paths: string[]; position: DropPosition }
  | { type: "over"; position: DropPosition }
  | { type: "drop"; paths: string[]; position: DropPosition }
  | { type: "leave" };

/** Files dragged from outside onto the web view. */
export function onDragDropEvent(handler: (event: DragDropEvent) => void): () => void {
  return listen<DragDropEvent>("webview.drag-drop", handler);
}
