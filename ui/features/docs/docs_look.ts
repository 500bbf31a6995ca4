// Colours of the wizard's miniature of the exported page and of its figure tiles. The
// miniature shows the page's own dark look, whatever the application's theme.
export const previewLook = {
  titleBar: "#16181d",
  body: "#0f1117",
  dots: ["#ef4444", "#f59e0b", "#10b981"],
  placeholderBadge: { color: "#10b981", background: "rgba(16,185,129,0.1)" },
} as const;

export const figureColours = {
  endpoints: "var(--pm-orange)",
  folders: "#3b82f6",
  variables: "var(--pm-success)",
  secured: "#8b5cf6",
} as const;
