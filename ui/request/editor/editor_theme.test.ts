import { describe, expect, it } from "vitest";
import { editorThemeData } from "./editor_theme";

const palette: Record<string, string> = {
  "--pm-code-bg": " #101010 ",
  "--pm-bg-2": "#202020",
  "--pm-text-dim": "#777",
  "--pm-text-muted": "#a0a0a0",
  "--pm-border": "#3a3a3a",
};

describe("editorThemeData", () => {
  it("takes the palette's trimmed values for every colour role", () => {
    const theme = editorThemeData(true, (name) => palette[name] ?? "");
    expect(theme.base).toBe("vs-dark");
    expect(theme.inherit).toBe(true);
    expect(theme.colors).toMatchObject({
      "editor.background": "#101010",
      "editorGutter.background": "#101010",
      "minimap.background": "#101010",
      "editor.lineHighlightBackground": "#202020",
      "editorLineNumber.foreground": "#777",
      "editorLineNumber.activeForeground": "#a0a0a0",
      "editorIndentGuide.activeBackground1": "#a0a0a0",
      "editorIndentGuide.background1": "#3a3a3a",
    });
  });

  it.each([
    [true, "vs-dark", "#1a1a1a", "#212121", "#777777", "#a0a0a0", "#3a3a3a"],
    [false, "vs", "#f3f4f6", "#fafafa", "#888888", "#5c5c5c", "#e0e0e0"],
  ])("dark=%s falls back to the table when a property is missing or blank", (dark, base, bg, line, num, active, guide) => {
    const theme = editorThemeData(dark, (name) => (name === "--pm-bg-2" ? "   " : ""));
    expect(theme.base).toBe(base);
    expect(theme.colors["editor.background"]).toBe(bg);
    expect(theme.colors["editor.lineHighlightBackground"]).toBe(line);
    expect(theme.colors["editorLineNumber.foreground"]).toBe(num);
    expect(theme.colors["editorLineNumber.activeForeground"]).toBe(active);
    expect(theme.colors["editorIndentGuide.background1"]).toBe(guide);
  });
});
