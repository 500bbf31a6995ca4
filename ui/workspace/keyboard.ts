// Keyboard predicates shared by the whole front end. Keys are matched by physical key
// code so shortcuts stay on the same keys under every keyboard layout.

export interface KeyLike {
  code: string;
  metaKey?: boolean;
  ctrlKey?: boolean;
  shiftKey?: boolean;
  altKey?: boolean;
}

const APPLE_AGENT = /Mac|iPhone|iPad|iPod/i;

function userAgent(): string {
  return typeof navigator === "undefined" ? "" : navigator.userAgent ?? "";
}

export function isApplePlatform(): boolean {
  if (typeof navigator !== "undefined") {
    const hints = (navigator as Navigator & { userAgentData?: { platform?: string } }).userAgentData;
    if (hints && typeof hints.platform === "string" && hints.platform !== "") {
      return /mac/i.test(hints.platform);
    }
  }
  return APPLE_AGENT.test(userAgent());
}

export function isModKey(e: KeyLike): boolean {
  return APPLE_AGENT.test(userAgent()) ? !!e.metaKey : !!e.ctrlKey;
}

export function isKeyCode(e: KeyLike, code: string): boolean {
  return e.code === code;
}

export function isEnterKey(e: KeyLike): boolean {
  return e.code === "Enter" || e.code === "NumpadEnter";
}

const modWith = (e: KeyLike, code: string) => isModKey(e) && e.code === code && !e.shiftKey;

export const isUndoShortcut = (e: KeyLike) => modWith(e, "KeyZ");
export const isSaveShortcut = (e: KeyLike) => modWith(e, "KeyS");
export const isCopyShortcut = (e: KeyLike) => modWith(e, "KeyC");
export const isPasteShortcut = (e: KeyLike) => modWith(e, "KeyV");
export const isCutShortcut = (e: KeyLike) => modWith(e, "KeyX");

export function isRedoShortcut(e: KeyLike): boolean {
  if (!isModKey(e)) return false;
  if (e.code === "KeyY" && !e.shiftKey) return true;
  return e.code === "KeyZ" && !!e.shiftKey && !e.altKey;
}

export function isSendShortcut(e: KeyLike): boolean {
  return isModKey(e) && isEnterKey(e) && !e.shiftKey && !e.altKey;
}

export function isDeleteKey(e: KeyLike): boolean {
  if (e.code === "Delete") return true;
  return isApplePlatform() && e.code === "Backspace" && !!e.metaKey && !e.ctrlKey && !e.altKey;
}

const CODE_EDITOR = ".monaco-editor";

function asElement(target: unknown): Element | null {
  return typeof Element !== "undefined" && target instanceof Element ? target : null;
}

export function isEditable(target: unknown): boolean {
  const el = asElement(target);
  if (!el) return false;
  if (el.tagName === "INPUT" || el.tagName === "TEXTAREA" || el.tagName === "SELECT") return true;
  if ((el as HTMLElement).isContentEditable) return true;
  return el.closest(`[contenteditable="true"], [role="textbox"], ${CODE_EDITOR}`) !== null;
}

export function isInDialogOrEditor(target: unknown): boolean {
  const el = asElement(target);
  return el !== null && el.closest(`[role="dialog"], ${CODE_EDITOR}`) !== null;
}

export function isEditableOrDialog(target: unknown): boolean {
  const el = asElement(target);
  return el !== null && (isEditable(el) || el.closest('[role="dialog"]') !== null);
}

export function modifierLabel(): string {
  return isApplePlatform() ? "⌘" : "Ctrl";
}

export function shortcutLabel(...parts: string[]): string {
  return parts.join("+");
}

export function deleteShortcutLabel(): string {
  return isApplePlatform() ? "⌘+⌫" : "Del";
}
