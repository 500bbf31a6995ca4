import { afterEach, describe, expect, it, vi } from "vitest";
import { installEditorKeyCapture, type EditorShortcuts } from "./editor_key_capture";

type Listener = (e: { browserEvent: KeyboardEvent }) => void;

function setup(shortcuts: EditorShortcuts = {}) {
  document.body.innerHTML = `
    <div id="outside"><input id="elsewhere" /></div>
    <div id="editor"><div class="monaco-editor"><textarea id="text"></textarea>
      <div class="find-widget"><div class="find-part"><textarea id="find"></textarea></div></div></div></div>`;
  const container = document.getElementById("editor")!;
  let notified: Listener | null = null;
  const editor = {
    trigger: vi.fn(),
    onKeyDown: (listener: Listener) => {
      notified = listener;
      return { dispose: () => (notified = null) };
    },
  };
  const documentSaw = vi.fn();
  document.addEventListener("keydown", documentSaw);
  const remove = installEditorKeyCapture(editor as never, container, () => shortcuts);
  const press = (id: string, init: KeyboardEventInit) => {
    const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
    document.getElementById(id)!.dispatchEvent(event);
    return event;
  };
  return {
    editor,
    documentSaw,
    press,
    notify: (init: KeyboardEventInit) => notified?.({ browserEvent: new KeyboardEvent("keydown", { cancelable: true, ...init }) }),
    remove: () => {
      remove();
      document.removeEventListener("keydown", documentSaw);
    },
    hasNotification: () => notified !== null,
  };
}

let active: ReturnType<typeof setup> | null = null;
afterEach(() => {
  active?.remove();
  active = null;
});

describe("installEditorKeyCapture", () => {
  it("runs a claimed key as the editor's command and hides it from every later listener", () => {
    active = setup();
    const event = active.press("text", { code: "KeyG", ctrlKey: true });
    expect(active.editor.trigger).toHaveBeenCalledWith("pm-shortcuts", "editor.action.gotoLine", null);
    expect(event.defaultPrevented).toBe(true);
    expect(active.documentSaw).not.toHaveBeenCalled();
  });

  it.each([
    ["a key it does not claim", "text", { code: "KeyS", ctrlKey: true }],
    ["a key in another part of the page", "elsewhere", { code: "KeyG", ctrlKey: true }],
    ["undo typed into the find box", "find", { code: "KeyZ", ctrlKey: true }],
  ])("lets %s through", (_name, target, init) => {
    active = setup();
    const event = active.press(target, init);
    expect(event.defaultPrevented).toBe(false);
    expect(active.editor.trigger).not.toHaveBeenCalled();
    expect(active.documentSaw).toHaveBeenCalledTimes(1);
  });

  it("sends and formats through the caller's latest shortcuts, else the editor's formatting", () => {
    const onSend = vi.fn();
    const onFormat = vi.fn();
    active = setup({ onSend, onFormat });
    active.press("text", { code: "Enter", ctrlKey: true });
    active.press("text", { code: "KeyF", shiftKey: true, altKey: true });
    expect(onSend).toHaveBeenCalledTimes(1);
    expect(onFormat).toHaveBeenCalledTimes(1);
    expect(active.editor.trigger).not.toHaveBeenCalled();
    active.remove();

    active = setup({});
    const send = active.press("text", { code: "Enter", ctrlKey: true });
    expect(send.defaultPrevented).toBe(false);
    active.press("text", { code: "KeyF", shiftKey: true, altKey: true });
    expect(active.editor.trigger).toHaveBeenCalledWith("pm-shortcuts", "editor.action.formatDocument", null);
  });

  it("Ctrl+F in an open find box focuses and selects its text instead of closing it", () => {
    active = setup();
    document.querySelector(".find-widget")!.classList.add("visible");
    const find = document.getElementById("find") as HTMLTextAreaElement;
    find.value = "needle";
    active.press("text", { code: "KeyF", ctrlKey: true });
    expect(document.activeElement).toBe(find);
    expect([find.selectionStart, find.selectionEnd]).toEqual([0, 6]);
    expect(active.editor.trigger).not.toHaveBeenCalled();
  });

  it("also handles keys that reach the editor's own notification, and removes both on disposal", () => {
    active = setup();
    active.notify({ code: "Slash", ctrlKey: true });
    expect(active.editor.trigger).toHaveBeenCalledWith("pm-shortcuts", "editor.action.commentLine", null);
    active.remove();
    expect(active.hasNotification()).toBe(false);
    const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, code: "KeyG", ctrlKey: true });
    document.getElementById("text")!.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(false);
    active = null;
  });
});
