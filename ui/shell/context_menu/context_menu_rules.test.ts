import { describe, expect, it } from "vitest";
import { clampMenuPosition, itemForKey, matchesShortcut, type ContextMenuItem } from "./context_menu_rules";

const viewport = { width: 1280, height: 800 };
const menu = { width: 200, height: 150 };

describe("clampMenuPosition", () => {
  it.each([
    ["room to spare", { x: 100, y: 100 }, menu, { x: 100, y: 100 }],
    ["5 px from the right edge", { x: 1275, y: 100 }, menu, { x: 1280 - 200 - 8, y: 100 }],
    ["just fitting the 8 px margin", { x: 1072, y: 642 }, menu, { x: 1072, y: 642 }],
    ["one pixel over the margin", { x: 1073, y: 643 }, menu, { x: 1072, y: 642 }],
    ["near the bottom", { x: 10, y: 790 }, menu, { x: 10, y: 800 - 150 - 8 }],
    ["taller than the window", { x: 10, y: 400 }, { width: 200, height: 900 }, { x: 10, y: 8 }],
    ["wider than the window", { x: 600, y: 10 }, { width: 1400, height: 100 }, { x: 8, y: 10 }],
    ["above and left of the window", { x: -20, y: 3 }, menu, { x: 8, y: 8 }],
  ])("%s", (_case, at, size, placed) => {
    expect(clampMenuPosition(at, size, viewport)).toEqual(placed);
  });
});

type Press = { key: string; shiftKey?: boolean; altKey?: boolean; ctrlKey?: boolean; metaKey?: boolean };
const press = (p: Press) => ({ shiftKey: false, altKey: false, ctrlKey: false, metaKey: false, ...p });

describe("matchesShortcut", () => {
  it.each<[string, Press, boolean]>([
    ["⌘+Shift+P", { key: "P", metaKey: true, shiftKey: true }, true],
    ["⌘+Shift+P", { key: "p", metaKey: true, shiftKey: true }, true],
    ["⌘+Shift+P", { key: "p", metaKey: true }, false],
    ["⌘+Shift+P", { key: "P", ctrlKey: true, shiftKey: true }, false],
    ["⌘+Shift+P", { key: "P", metaKey: true, shiftKey: true, altKey: true }, false],
    ["Del", { key: "Delete" }, true],
    ["del", { key: "Delete" }, true],
    ["Del", { key: "Backspace" }, false],
    ["⌘+⌫", { key: "Backspace", metaKey: true }, true],
    ["⌘+⌫", { key: "Backspace" }, false],
    ["F2", { key: "F2" }, true],
    ["F2", { key: "F2", shiftKey: true }, false],
    ["Ctrl+C", { key: "c", ctrlKey: true }, true],
    ["Ctrl + D", { key: "d", ctrlKey: true }, true],
    ["Ctrl+Tab", { key: "Tab", ctrlKey: true }, true],
    ["Alt+←", { key: "ArrowLeft", altKey: true }, true],
    ["Alt+right", { key: "ArrowRight", altKey: true }, true],
    ["Ctrl+Shift", { key: "Shift", ctrlKey: true, shiftKey: true }, false],
    ["", { key: "Enter" }, false],
  ])("%j against %j: %s", (shortcut, p, matches) => {
    expect(matchesShortcut(press(p), shortcut)).toBe(matches);
  });
});

describe("itemForKey", () => {
  const items: ContextMenuItem[] = [
    { key: "rename-off", label: "Rename", shortcut: "F2", disabled: true },
    { key: "open", label: "Open" },
    { key: "rename", label: "Rename", shortcut: "F2" },
    { key: "rename-again", label: "Rename too", shortcut: "F2" },
  ];
  it("picks the first enabled entry with that shortcut, in list order", () => {
    expect(itemForKey(items, press({ key: "F2" }))?.key).toBe("rename");
    expect(itemForKey(items, press({ key: "F3" }))).toBeUndefined();
  });
});
