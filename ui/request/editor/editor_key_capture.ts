// Claims the editor's shortcuts before the application's document listeners and the
// web view see them. One window listener in the capture phase per editor, plus the
// editor's own key notification for events that reach it some other way.
import type { editor as MonacoEditor } from "monaco-editor";
import { editorCommandIds, editorKeyAction, type EditorKeyAction } from "./editor_keys";

export interface EditorShortcuts {
  onFormat?: () => void;
  onSend?: () => void;
}

const FIND_BOX = ".find-widget";
const MESSAGE_OVERLAY = ".monaco-editor-overlaymessage";
const SOURCE = "pm-shortcuts";

function asElement(target: EventTarget | null): Element | null {
  return target instanceof Element ? target : null;
}

function findBoxInput(box: Element | null): HTMLInputElement | HTMLTextAreaElement | null {
  return box?.querySelector<HTMLInputElement | HTMLTextAreaElement>(".find-part textarea, .find-part input") ?? null;
}

/** This editor's find box: inside its container, else inside the editor around it, else any visible one. */
export function findBoxOf(container: HTMLElement): Element | null {
  const own = container.querySelector(`${FIND_BOX}.visible`);
  if (own) return own;
  const around = container.closest(".monaco-editor")?.querySelector(`${FIND_BOX}.visible`);
  return around ?? document.querySelector(`${FIND_BOX}.visible`);
}

function focusFindInput(container: HTMLElement): boolean {
  const input = findBoxInput(findBoxOf(container));
  if (!input) return false;
  input.focus();
  input.select();
  return true;
}

function openFind(editor: MonacoEditor.IStandaloneCodeEditor, container: HTMLElement): void {
  if (focusFindInput(container)) return;
  editor.trigger(SOURCE, "actions.find", null);
  // The box shows itself a moment after the command; try again over a few frames.
  const retry = (framesLeft: number) => {
    if (!focusFindInput(container) && framesLeft > 0) requestAnimationFrame(() => retry(framesLeft - 1));
  };
  requestAnimationFrame(() => retry(10));
}

function run(
  action: EditorKeyAction,
  editor: MonacoEditor.IStandaloneCodeEditor,
  container: HTMLElement,
  shortcuts: EditorShortcuts,
): void {
  if (action === "find") return openFind(editor, container);
  if (action === "send") return shortcuts.onSend?.();
  if (action === "format" && shortcuts.onFormat) return shortcuts.onFormat();
  editor.trigger(SOURCE, editorCommandIds[action], null);
}

export function installEditorKeyCapture(
  editor: MonacoEditor.IStandaloneCodeEditor,
  container: HTMLElement,
  readShortcuts: () => EditorShortcuts,
): () => void {
  const handle = (event: KeyboardEvent): boolean => {
    const target = asElement(event.target);
    const shortcuts = readShortcuts();
    const action = editorKeyAction(event, {
      inFindOrMessage: !!target?.closest(`${FIND_BOX}, ${MESSAGE_OVERLAY}`),
      hasSend: typeof shortcuts.onSend === "function",
    });
    if (!action) return false;
    event.preventDefault();
    event.stopPropagation();
    run(action, editor, container, shortcuts);
    return true;
  };

  const ownEditorRoot = () => container.querySelector(".monaco-editor") ?? container;
  const onWindowKey = (event: KeyboardEvent) => {
    const target = asElement(event.target);
    if (!target) return;
    const inside = container.contains(target);
    const box = target.closest(FIND_BOX);
    // A find box counts only when it belongs to this editor, so two editors never both act.
    const ownBox = !!box && (ownEditorRoot().contains(box) || findBoxOf(container) === box);
    if (!inside && !ownBox) return;
    if (handle(event)) event.stopImmediatePropagation();
  };
  window.addEventListener("keydown", onWindowKey, true);
  const notification = editor.onKeyDown((e) => {
    if (e.browserEvent.defaultPrevented) return;
    handle(e.browserEvent);
  });
  return () => {
    window.removeEventListener("keydown", onWindowKey, true);
    notification.dispose();
  };
}
