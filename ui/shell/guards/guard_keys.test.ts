import { afterEach, describe, expect, it, vi } from "vitest";
import { isGuardedNavigation, isGuardedShortcut, isHistoryMouseButton } from "./guard_keys";

type Mods = { ctrlKey?: boolean; metaKey?: boolean; shiftKey?: boolean; altKey?: boolean };
const key = (code: string, mods: Mods = {}) => ({ code, ...mods });
const ctrl = { ctrlKey: true };
const ctrlShift = { ctrlKey: true, shiftKey: true };

afterEach(() => vi.restoreAllMocks());

describe("shortcut keys (Mod is Ctrl off Apple platforms)", () => {
  it.each([
    ["F5", key("F5"), true],
    ["Shift+F5", key("F5", { shiftKey: true }), true],
    ["Ctrl+F5", key("F5", ctrl), true],
    ["F12", key("F12"), true],
    ["Ctrl+R", key("KeyR", ctrl), true],
    ["Ctrl+Shift+R", key("KeyR", ctrlShift), true],
    ["Ctrl+Alt+U", key("KeyU", { ctrlKey: true, altKey: true }), true],
    ["Ctrl+Shift+I", key("KeyI", ctrlShift), true],
    ["Ctrl+Shift+J", key("KeyJ", ctrlShift), true],
    ["Ctrl+Shift+C", key("KeyC", ctrlShift), true],
    ["R", key("KeyR"), false],
    ["Meta+R", key("KeyR", { metaKey: true }), false],
    ["Ctrl+I", key("KeyI", ctrl), false],
    ["Ctrl+C", key("KeyC", ctrl), false],
    ["Ctrl+V", key("KeyV", ctrl), false],
    ["Ctrl+X", key("KeyX", ctrl), false],
    ["Ctrl+S", key("KeyS", ctrl), false],
    ["Shift+Enter", key("Enter", { shiftKey: true }), false],
  ])("%s cancelled: %s", (_name, event, cancelled) => {
    expect(isGuardedShortcut(event)).toBe(cancelled);
  });
});

describe("navigation keys", () => {
  it.each([
    ["Alt+Left", key("ArrowLeft", { altKey: true }), true],
    ["Alt+Shift+Right", key("ArrowRight", { altKey: true, shiftKey: true }), true],
    ["Ctrl+[", key("BracketLeft", ctrl), true],
    ["Ctrl+Shift+]", key("BracketRight", ctrlShift), true],
    ["BrowserBack", key("BrowserBack"), true],
    ["BrowserForward", key("BrowserForward", { shiftKey: true }), true],
    ["Left", key("ArrowLeft"), false],
    ["Ctrl+Left", key("ArrowLeft", ctrl), false],
    ["[", key("BracketLeft"), false],
  ])("%s cancelled: %s", (_name, event, cancelled) => {
    expect(isGuardedNavigation(event)).toBe(cancelled);
  });
});

describe("on Apple platforms Mod is Meta", () => {
  it.each([
    [key("KeyR", { metaKey: true }), true],
    [key("KeyR", ctrl), false],
    [key("BracketLeft", { metaKey: true }), true],
    [key("KeyC", { metaKey: true, shiftKey: true }), true],
    [key("KeyC", { metaKey: true }), false],
  ])("%j cancelled: %s", (event, cancelled) => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)");
    expect(isGuardedShortcut(event) || isGuardedNavigation(event)).toBe(cancelled);
  });
});

it.each([
  [0, false],
  [1, false],
  [2, false],
  [3, true],
  [4, true],
])("mouse button %i moves history: %s", (button, guarded) => {
  expect(isHistoryMouseButton(button)).toBe(guarded);
});
