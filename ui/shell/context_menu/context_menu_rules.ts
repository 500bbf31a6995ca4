// Decisions of the application's right-click menu: where it may sit, and which key press
// chooses one of its entries.

export type ContextMenuItem = {
  key: string;
  label: string;
  /** Key tokens joined by "+", as the shortcut labels show them ("F2", "Del", "⌘+⌫"). */
  shortcut?: string;
  danger?: boolean;
  disabled?: boolean;
};

export const WINDOW_MARGIN = 8;

type Point = { x: number; y: number };
type Size = { width: number; height: number };

/** Moves a menu of `size` opened at `at` so that it stays inside the viewport. */
export function clampMenuPosition(at: Point, size: Size, viewport: Size): Point {
  let { x, y } = at;
  if (x + size.width > viewport.width - WINDOW_MARGIN) x = Math.max(WINDOW_MARGIN, viewport.width - size.width - WINDOW_MARGIN);
  if (y + size.height > viewport.height - WINDOW_MARGIN) y = Math.max(WINDOW_MARGIN, viewport.height - size.height - WINDOW_MARGIN);
  return { x: Math.max(WINDOW_MARGIN, x), y: Math.max(WINDOW_MARGIN, y) };
}

/** The "+"-separated tokens of a shortcut text, trimmed, empty ones dropped. */
export function shortcutTokens(shortcut: string): string[] {
  return shortcut
    .split("+")
    .map((t) => t.trim())
    .filter((t) => t !== "");
}

const MODIFIER_TOKENS = new Set(["Ctrl", "⌘", "Shift", "Alt"]);

function keyOfToken(token: string): string | null {
  const lower = token.toLowerCase();
  if (lower === "del") return "Delete";
  if (token === "⌫") return "Backspace";
  if (lower === "f2") return "F2";
  if (lower === "tab") return "Tab";
  if (token === "←" || lower === "left") return "ArrowLeft";
  if (token === "→" || lower === "right") return "ArrowRight";
  return null;
}

type KeyPress = Pick<KeyboardEvent, "key" | "shiftKey" | "altKey" | "ctrlKey" | "metaKey">;

/** Whether the key press is the shortcut: the same key and exactly its modifiers. */
export function matchesShortcut(e: KeyPress, shortcut: string): boolean {
  const tokens = shortcutTokens(shortcut);
  const main = tokens.find((t) => !MODIFIER_TOKENS.has(t));
  if (main === undefined) return false;
  if (e.ctrlKey !== tokens.includes("Ctrl")) return false;
  if (e.metaKey !== tokens.includes("⌘")) return false;
  if (e.shiftKey !== tokens.includes("Shift")) return false;
  if (e.altKey !== tokens.includes("Alt")) return false;
  const key = keyOfToken(main);
  if (key !== null) return e.key === key;
  return e.key.toLowerCase() === main.toLowerCase();
}

/** The first enabled entry whose shortcut the key press is. */
export function itemForKey(items: readonly ContextMenuItem[], e: KeyPress): ContextMenuItem | undefined {
  return items.find((item) => item.shortcut && !item.disabled && matchesShortcut(e, item.shortcut));
}
