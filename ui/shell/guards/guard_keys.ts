// Which key presses and mouse buttons would make the web view act like a browser
// (reload, developer tools, view source, history moves). Keys are physical key codes.
import { isModKey, type KeyLike } from "../../workspace/keyboard";

const ANY_MODIFIERS_SHORTCUTS = new Set(["F5", "F12"]);
const MOD_SHORTCUTS = new Set(["KeyR", "KeyU"]);
const MOD_SHIFT_SHORTCUTS = new Set(["KeyI", "KeyJ", "KeyC"]);

const ANY_MODIFIERS_NAVIGATION = new Set(["BrowserBack", "BrowserForward"]);
const ALT_NAVIGATION = new Set(["ArrowLeft", "ArrowRight"]);
const MOD_NAVIGATION = new Set(["BracketLeft", "BracketRight"]);

/** Copy, paste and cut, and Shift+Enter, keep their default action whatever else holds. */
export function isAlwaysAllowed(e: KeyLike): boolean {
  if (isModKey(e) && !e.shiftKey && (e.code === "KeyC" || e.code === "KeyV" || e.code === "KeyX")) return true;
  return (e.code === "Enter" || e.code === "NumpadEnter") && !!e.shiftKey && !isModKey(e) && !e.altKey;
}

export function isGuardedShortcut(e: KeyLike): boolean {
  if (isAlwaysAllowed(e)) return false;
  if (ANY_MODIFIERS_SHORTCUTS.has(e.code)) return true;
  if (!isModKey(e)) return false;
  return MOD_SHORTCUTS.has(e.code) || (!!e.shiftKey && MOD_SHIFT_SHORTCUTS.has(e.code));
}

export function isGuardedNavigation(e: KeyLike): boolean {
  if (isAlwaysAllowed(e)) return false;
  if (ANY_MODIFIERS_NAVIGATION.has(e.code)) return true;
  if (e.altKey && ALT_NAVIGATION.has(e.code)) return true;
  return isModKey(e) && MOD_NAVIGATION.has(e.code);
}

/** The mouse's back (3) and forward (4) buttons. */
export function isHistoryMouseButton(button: number): boolean {
  return button === 3 || button === 4;
}
