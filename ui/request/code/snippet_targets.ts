// The eleven targets of the Code sub-tab, in the order of their buttons.

export const snippetTargets = [
  { id: "curl", label: "cURL", mode: "shell" },
  { id: "javascript", label: "JavaScript", mode: "javascript" },
  { id: "python", label: "Python", mode: "python" },
  { id: "java", label: "Java", mode: "java" },
  { id: "csharp", label: "C#", mode: "csharp" },
  { id: "go", label: "Go", mode: "go" },
  { id: "php", label: "PHP", mode: "php" },
  { id: "ruby", label: "Ruby", mode: "ruby" },
  { id: "swift", label: "Swift", mode: "swift" },
  { id: "kotlin", label: "Kotlin", mode: "kotlin" },
  { id: "dart", label: "Dart", mode: "dart" },
] as const;

export type SnippetTargetId = (typeof snippetTargets)[number]["id"];

export function snippetEditorMode(target: SnippetTargetId): string {
  return snippetTargets.find((t) => t.id === target)?.mode ?? "plaintext";
}
