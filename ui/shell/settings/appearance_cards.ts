// The three theme cards of the Appearance tab; their pictures use fixed preview colours.
import type { ResolvedTheme, ThemePreference } from "../theme";

export type PreviewColours = { sidebar: string; editor: string; accent: string; text: string };
export type AppearanceCard = { theme: ThemePreference; title: string; description: string; preview: PreviewColours | null };

export const APPEARANCE_CARDS: readonly AppearanceCard[] = [
  { theme: "light", title: "Kobu Light", description: "Clean light workspace", preview: { sidebar: "#f0f0f0", editor: "#ffffff", accent: "#ff6c37", text: "#333333" } },
  { theme: "dark", title: "Kobu Dark", description: "Default dark workspace", preview: { sidebar: "#1a1a1a", editor: "#121212", accent: "#ff6c37", text: "#e8e8e8" } },
  { theme: "system", title: "System", description: "Follow device light or dark mode", preview: null },
];

/** The words after "Currently using". */
export function currentThemeText(preference: ThemePreference, resolved: ResolvedTheme): string {
  if (preference === "system") return `System (${resolved})`;
  return preference === "dark" ? "Dark" : "Light";
}
