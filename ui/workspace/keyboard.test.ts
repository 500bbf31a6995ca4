import { afterEach, describe, expect, it } from "vitest";
import {
  deleteShortcutLabel,
  isApplePlatform,
  isCopyShortcut,
  isCutShortcut,
  isDeleteKey,
  isEditable,
  isEditableOrDialog,
  isEnterKey,
  isInDialogOrEditor,
  isModKey,
  isPasteShortcut,
  isRedoShortcut,
  isSaveShortcut,
  isSendShortcut,
  isUndoShortcut,
  modifierLabel,
  shortcutLabel,
  type KeyLike,
} from "./keyboard";

const MAC = "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15";
const LINUX = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15";

function platform(agent: string, hintsPlatform?: string) {
  Object.defineProperty(navigator, "userAgent", { value: agent, configurable: true });
  Object.defineProperty(navigator, "userAgentData", {
    value: hintsPlatform === undefined ? undefined : { platform: hintsPlatform },
    configurable: true,
  });
}

afterEach(() => platform(LINUX));

const key = (code: string, mods: Partial<KeyLike> = {}): KeyLike => ({ code, ...mods });

describe("shortcuts by physical key code", () => {
  // [agent, predicate, event, expected]
  const cases: [string, string, (e: KeyLike) => boolean, KeyLike, boolean][] = [
    ["mac", "undo Cmd+Z", isUndoShortcut, key("KeyZ", { metaKey: true }), true],
    ["mac", "undo Ctrl+Z is not Mod", isUndoShortcut, key("KeyZ", { ctrlKey: true }), false],
    ["linux", "undo Ctrl+Z", isUndoShortcut, key("KeyZ", { ctrlKey: true }), true],
    ["linux", "undo Meta+Z is not Mod", isUndoShortcut, key("KeyZ", { metaKey: true }), false],
    ["linux", "undo with Shift is not undo", isUndoShortcut, key("KeyZ", { ctrlKey: true, shiftKey: true }), false],
    ["linux", "redo Ctrl+Y", isRedoShortcut, key("KeyY", { ctrlKey: true }), true],
    ["linux", "redo Ctrl+Shift+Z", isRedoShortcut, key("KeyZ", { ctrlKey: true, shiftKey: true }), true],
    ["linux", "Ctrl+Shift+Alt+Z is not redo", isRedoShortcut, key("KeyZ", { ctrlKey: true, shiftKey: true, altKey: true }), false],
    ["linux", "Ctrl+Shift+Y is not redo", isRedoShortcut, key("KeyY", { ctrlKey: true, shiftKey: true }), false],
    ["mac", "redo Cmd+Shift+Z", isRedoShortcut, key("KeyZ", { metaKey: true, shiftKey: true }), true],
    ["linux", "save matches the code, not the character", isSaveShortcut, key("KeyS", { ctrlKey: true }), true],
    ["linux", "a layout giving 's' on another key is not save", isSaveShortcut, key("KeyO", { ctrlKey: true }), false],
    ["linux", "send Ctrl+Enter", isSendShortcut, key("Enter", { ctrlKey: true }), true],
    ["linux", "send Ctrl+NumpadEnter", isSendShortcut, key("NumpadEnter", { ctrlKey: true }), true],
    ["linux", "Ctrl+Alt+Enter is not send", isSendShortcut, key("Enter", { ctrlKey: true, altKey: true }), false],
    ["mac", "send Cmd+Enter", isSendShortcut, key("Enter", { metaKey: true }), true],
    ["linux", "copy Ctrl+C", isCopyShortcut, key("KeyC", { ctrlKey: true }), true],
    ["mac", "paste Cmd+V", isPasteShortcut, key("KeyV", { metaKey: true }), true],
    ["linux", "Ctrl+Shift+V is not paste", isPasteShortcut, key("KeyV", { ctrlKey: true, shiftKey: true }), false],
    ["linux", "cut Ctrl+X", isCutShortcut, key("KeyX", { ctrlKey: true }), true],
    ["mac", "Ctrl+X is not cut on Apple", isCutShortcut, key("KeyX", { ctrlKey: true }), false],
    ["linux", "Ctrl+Shift+S is not save", isSaveShortcut, key("KeyS", { ctrlKey: true, shiftKey: true }), false],
    ["linux", "Ctrl+Shift+Enter is not send", isSendShortcut, key("Enter", { ctrlKey: true, shiftKey: true }), false],
    ["linux", "Delete deletes", isDeleteKey, key("Delete"), true],
    ["linux", "Ctrl+Backspace does not delete elsewhere", isDeleteKey, key("Backspace", { ctrlKey: true }), false],
    ["linux", "Meta+Backspace does not delete elsewhere", isDeleteKey, key("Backspace", { metaKey: true }), false],
    ["mac", "Cmd+Backspace deletes on Apple", isDeleteKey, key("Backspace", { metaKey: true }), true],
    ["mac", "Ctrl+Backspace does not delete on Apple", isDeleteKey, key("Backspace", { ctrlKey: true }), false],
    ["mac", "Cmd+Alt+Backspace does not delete", isDeleteKey, key("Backspace", { metaKey: true, altKey: true }), false],
    ["linux", "NumpadEnter is Enter", isEnterKey, key("NumpadEnter"), true],
  ];
  it.each(cases)("%s: %s", (agent, _name, predicate, event, expected) => {
    platform(agent === "mac" ? MAC : LINUX);
    expect(predicate(event)).toBe(expected);
  });

  it("treats iPad and iPhone agents as Apple for Mod", () => {
    platform("Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)");
    expect(isModKey(key("KeyS", { metaKey: true }))).toBe(true);
    platform("Mozilla/5.0 (iphone; CPU iPhone OS 17_0)");
    expect(isModKey(key("KeyS", { ctrlKey: true }))).toBe(false);
  });
});

describe("platform and labels", () => {
  it("prefers the client-hints platform over the user agent", () => {
    platform(MAC, "Linux");
    expect(isApplePlatform()).toBe(false);
    expect(modifierLabel()).toBe("Ctrl");
    expect(deleteShortcutLabel()).toBe("Del");
    platform(LINUX, "macOS");
    expect(isApplePlatform()).toBe(true);
    expect(modifierLabel()).toBe("⌘");
    expect(deleteShortcutLabel()).toBe("⌘+⌫");
  });

  it("falls back to the user agent without hints", () => {
    platform(MAC);
    expect(isApplePlatform()).toBe(true);
    platform(LINUX, "");
    expect(isApplePlatform()).toBe(false);
  });

  it("joins shortcut parts with +", () => {
    expect(shortcutLabel("Ctrl", "Shift", "P")).toBe("Ctrl+Shift+P");
  });
});

describe("element tests", () => {
  document.body.innerHTML = `
    <input id="input" />
    <div contenteditable="true"><span id="inEditable">x</span></div>
    <div role="textbox"><b id="inTextbox">x</b></div>
    <div class="monaco-editor"><i id="inEditor">x</i></div>
    <div role="dialog"><button id="inDialog">ok</button></div>
    <button id="plain">x</button>`;
  const el = (id: string) => document.getElementById(id);
  // [element id or non-element, isEditable, isEditableOrDialog, isInDialogOrEditor]
  const cases: [string, boolean, boolean, boolean][] = [
    ["input", true, true, false],
    ["inEditable", true, true, false],
    ["inTextbox", true, true, false],
    ["inEditor", true, true, true],
    ["inDialog", false, true, true],
    ["plain", false, false, false],
  ];
  it.each(cases)("%s", (id, editable, editableOrDialog, dialogOrEditor) => {
    expect([isEditable(el(id)), isEditableOrDialog(el(id)), isInDialogOrEditor(el(id))]).toEqual([
      editable,
      editableOrDialog,
      dialogOrEditor,
    ]);
  });
  it("answers false for targets that are not elements", () => {
    for (const target of [null, window, document, "input"]) {
      expect([isEditable(target), isEditableOrDialog(target), isInDialogOrEditor(target)]).toEqual([false, false, false]);
    }
  });
});
