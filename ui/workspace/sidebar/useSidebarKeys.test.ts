import { describe, expect, it, vi } from "vitest";
import { handleSidebarKey, type SidebarKeyInputs } from "./useSidebarKeys";
import { onTreeRename } from "./tree_rename_event";
import { sidebarFixture } from "./sidebar_fixture";

function inputs(over: Partial<SidebarKeyInputs> = {}): SidebarKeyInputs {
  return {
    tree: sidebarFixture(),
    selection: { kind: "request", requestId: 1000, folderId: 100 },
    canPaste: true,
    onCopySelection: vi.fn(() => true),
    onPasteSelection: vi.fn(() => true),
    onQueueDelete: vi.fn(),
    ...over,
  };
}

function press(code: string, init: KeyboardEventInit = {}, target: Element = document.body) {
  const event = new KeyboardEvent("keydown", { code, key: code, cancelable: true, bubbles: true, ...init });
  Object.defineProperty(event, "target", { value: target });
  return event;
}

describe("sidebar keys", () => {
  it("F2 asks the selected row to rename", () => {
    const seen: string[] = [];
    const stop = onTreeRename((key) => seen.push(key));
    const event = press("F2");
    handleSidebarKey(event, inputs({ selection: { kind: "example", exampleId: 5000, requestId: 1000, folderId: 100 } }));
    stop();
    expect(seen).toEqual(["example:5000"]);
    expect(event.defaultPrevented).toBe(true);
  });

  it("Delete queues the selection's delete target, not from a text field", () => {
    const given = inputs();
    handleSidebarKey(press("Delete"), given);
    expect(given.onQueueDelete).toHaveBeenCalledWith(expect.objectContaining({ kind: "request", requestId: 1000, folderId: 100 }));

    const field = document.createElement("input");
    const fromField = inputs();
    handleSidebarKey(press("Delete", {}, field), fromField);
    expect(fromField.onQueueDelete).not.toHaveBeenCalled();
  });

  it("Mod+C and Mod+V prevent the default only when handled", () => {
    const refused = inputs({ onCopySelection: vi.fn(() => false) });
    const copy = press("KeyC", { ctrlKey: true });
    handleSidebarKey(copy, refused);
    expect(refused.onCopySelection).toHaveBeenCalled();
    expect(copy.defaultPrevented).toBe(false);

    const noPaste = inputs({ canPaste: false });
    const paste = press("KeyV", { ctrlKey: true });
    handleSidebarKey(paste, noPaste);
    expect(noPaste.onPasteSelection).not.toHaveBeenCalled();

    const pasting = inputs();
    const paste2 = press("KeyV", { ctrlKey: true });
    handleSidebarKey(paste2, pasting);
    expect(paste2.defaultPrevented).toBe(true);
  });

  it("ignores keys inside a dialog", () => {
    const dialog = document.createElement("div");
    dialog.setAttribute("role", "dialog");
    const inner = document.createElement("span");
    dialog.appendChild(inner);
    document.body.appendChild(dialog);
    const given = inputs();
    handleSidebarKey(press("Delete", {}, inner), given);
    expect(given.onQueueDelete).not.toHaveBeenCalled();
    dialog.remove();
  });
});
