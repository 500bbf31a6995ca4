// Which editor command a key-down asks for. The application and the web view have
// shortcuts of their own, so the editor claims its keys by physical key code before
// they do; everything else passes through untouched.
import { isEnterKey, isModKey, type KeyLike } from "../../workspace/keyboard";

export type EditorKeyAction =
  | "find"
  | "format"
  | "palette"
  | "send"
  | "undo"
  | "redo"
  | "selectAll"
  | "findReplace"
  | "addNextMatch"
  | "gotoLine"
  | "toggleComment"
  | "suggest";

export interface EditorKeyContext {
  /** The event started inside a find or replace box or an editor message overlay. */
  inFindOrMessage: boolean;
  hasSend: boolean;
}

const modKeys: Record<string, EditorKeyAction> = {
  KeyZ: "undo",
  KeyY: "redo",
  KeyA: "selectAll",
  KeyH: "findReplace",
  KeyP: "palette",
  KeyD: "addNextMatch",
  KeyG: "gotoLine",
  Slash: "toggleComment",
  Space: "suggest",
};

export function editorKeyAction(e: KeyLike, context: EditorKeyContext): EditorKeyAction | null {
  const mod = isModKey(e);
  const shift = !!e.shiftKey;
  const alt = !!e.altKey;
  if (mod && e.code === "KeyF" && !shift && !alt) return "find";
  if (context.inFindOrMessage) return null;
  if (shift && alt && e.code === "KeyF" && !e.ctrlKey && !e.metaKey) return "format";
  if (e.code === "F1" && !shift && !alt && !e.ctrlKey && !e.metaKey) return "palette";
  if (!mod) return null;
  if (isEnterKey(e) && !shift && !alt && context.hasSend) return "send";
  if (shift && !alt && e.code === "KeyZ") return "redo";
  if (shift && !alt && e.code === "KeyP") return "palette";
  if (shift || alt) return null;
  return modKeys[e.code] ?? null;
}

/** The editor's own command for each action that is not handled by the wrapper itself. */
export const editorCommandIds: Record<Exclude<EditorKeyAction, "find" | "send">, string> = {
  format: "editor.action.formatDocument",
  palette: "editor.action.quickCommand",
  undo: "undo",
  redo: "redo",
  selectAll: "editor.action.selectAll",
  findReplace: "editor.action.startFindReplaceAction",
  addNextMatch: "editor.action.addSelectionToNextFindMatch",
  gotoLine: "editor.action.gotoLine",
  toggleComment: "editor.action.commentLine",
  suggest: "editor.action.triggerSuggest",
};
