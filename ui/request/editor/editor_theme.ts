// The "pm-editor" colour theme: the editor's built-in light or dark theme with its
// backgrounds, line numbers and guides taken from the application's palette.

export const EDITOR_THEME = "pm-editor";

export type ReadCssVar = (name: string) => string;

type Role = { property: string; dark: string; light: string; keys: string[] };

const roles: Role[] = [
  {
    property: "--pm-code-bg",
    dark: "#1a1a1a",
    light: "#f3f4f6",
    keys: ["editor.background", "editorGutter.background", "minimap.background", "editorOverviewRuler.background"],
  },
  { property: "--pm-bg-2", dark: "#212121", light: "#fafafa", keys: ["editor.lineHighlightBackground"] },
  { property: "--pm-text-dim", dark: "#777777", light: "#888888", keys: ["editorLineNumber.foreground"] },
  {
    property: "--pm-text-muted",
    dark: "#a0a0a0",
    light: "#5c5c5c",
    keys: ["editorLineNumber.activeForeground", "editorIndentGuide.activeBackground", "editorIndentGuide.activeBackground1"],
  },
  {
    property: "--pm-border",
    dark: "#3a3a3a",
    light: "#e0e0e0",
    keys: ["editorIndentGuide.background", "editorIndentGuide.background1"],
  },
];

export interface EditorThemeData {
  base: "vs" | "vs-dark";
  inherit: true;
  rules: [];
  colors: Record<string, string>;
}

export function editorThemeData(isDark: boolean, read: ReadCssVar): EditorThemeData {
  const colors: Record<string, string> = {};
  for (const role of roles) {
    const value = read(role.property).trim() || (isDark ? role.dark : role.light);
    for (const key of role.keys) colors[key] = value;
  }
  return { base: isDark ? "vs-dark" : "vs", inherit: true, rules: [], colors };
}

/** Reads the custom properties of the document root as they are applied now. */
export function documentThemeData(): EditorThemeData {
  const root = document.documentElement;
  const style = getComputedStyle(root);
  return editorThemeData(root.classList.contains("dark"), (name) => style.getPropertyValue(name));
}
