import { afterEach, describe, expect, it, vi } from "vitest";
import { editorKeyAction } from "./editor_keys";

type Keys = { code: string; ctrlKey?: boolean; metaKey?: boolean; shiftKey?: boolean; altKey?: boolean };
const ctx = { inFindOrMessage: false, hasSend: true };

describe("editorKeyAction on a Control platform", () => {
  it.each<[string, Keys, ReturnType<typeof editorKeyAction>]>([
    ["Ctrl+F opens find", { code: "KeyF", ctrlKey: true }, "find"],
    ["Ctrl+Shift+F is not find", { code: "KeyF", ctrlKey: true, shiftKey: true }, null],
    ["Shift+Alt+F formats", { code: "KeyF", shiftKey: true, altKey: true }, "format"],
    ["Ctrl+Shift+Alt+F does not format", { code: "KeyF", ctrlKey: true, shiftKey: true, altKey: true }, null],
    ["F1 opens the palette", { code: "F1" }, "palette"],
    ["Shift+F1 is left alone", { code: "F1", shiftKey: true }, null],
    ["a plain letter is left alone", { code: "KeyZ" }, null],
    ["Ctrl+Enter sends", { code: "Enter", ctrlKey: true }, "send"],
    ["Ctrl+NumpadEnter sends", { code: "NumpadEnter", ctrlKey: true }, "send"],
    ["Ctrl+Shift+Enter does not send", { code: "Enter", ctrlKey: true, shiftKey: true }, null],
    ["Ctrl+Shift+Z redoes", { code: "KeyZ", ctrlKey: true, shiftKey: true }, "redo"],
    ["Ctrl+Shift+Alt+Z is left alone", { code: "KeyZ", ctrlKey: true, shiftKey: true, altKey: true }, null],
    ["Ctrl+Shift+P opens the palette", { code: "KeyP", ctrlKey: true, shiftKey: true }, "palette"],
    ["Ctrl+Shift+A is left alone", { code: "KeyA", ctrlKey: true, shiftKey: true }, null],
    ["Ctrl+Alt+Z is left alone", { code: "KeyZ", ctrlKey: true, altKey: true }, null],
    ["Ctrl+Z undoes", { code: "KeyZ", ctrlKey: true }, "undo"],
    ["Ctrl+Y redoes", { code: "KeyY", ctrlKey: true }, "redo"],
    ["Ctrl+A selects all", { code: "KeyA", ctrlKey: true }, "selectAll"],
    ["Ctrl+H finds and replaces", { code: "KeyH", ctrlKey: true }, "findReplace"],
    ["Ctrl+P opens the palette", { code: "KeyP", ctrlKey: true }, "palette"],
    ["Ctrl+D adds the next match", { code: "KeyD", ctrlKey: true }, "addNextMatch"],
    ["Ctrl+G goes to a line", { code: "KeyG", ctrlKey: true }, "gotoLine"],
    ["Ctrl+/ toggles a comment", { code: "Slash", ctrlKey: true }, "toggleComment"],
    ["Ctrl+Space suggests", { code: "Space", ctrlKey: true }, "suggest"],
    ["Ctrl+S is left to the save shortcut", { code: "KeyS", ctrlKey: true }, null],
    ["Meta is not Mod here", { code: "KeyZ", metaKey: true }, null],
  ])("%s", (_name, keys, expected) => {
    expect(editorKeyAction(keys, ctx)).toBe(expected);
  });

  it("sends only when the editor has a send action", () => {
    expect(editorKeyAction({ code: "Enter", ctrlKey: true }, { ...ctx, hasSend: false })).toBeNull();
  });

  it.each<[string, Keys, ReturnType<typeof editorKeyAction>]>([
    ["Ctrl+F still opens find", { code: "KeyF", ctrlKey: true }, "find"],
    ["Ctrl+Z reaches the find box", { code: "KeyZ", ctrlKey: true }, null],
    ["Shift+Alt+F reaches the find box", { code: "KeyF", shiftKey: true, altKey: true }, null],
    ["Ctrl+Enter reaches the find box", { code: "Enter", ctrlKey: true }, null],
  ])("inside a find box: %s", (_name, keys, expected) => {
    expect(editorKeyAction(keys, { ...ctx, inFindOrMessage: true })).toBe(expected);
  });
});

describe("editorKeyAction on an Apple platform", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("takes Command as Mod and leaves Control alone", () => {
    vi.stubGlobal("navigator", { userAgent: "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)" });
    expect(editorKeyAction({ code: "KeyZ", metaKey: true }, ctx)).toBe("undo");
    expect(editorKeyAction({ code: "KeyZ", ctrlKey: true }, ctx)).toBeNull();
  });
});
