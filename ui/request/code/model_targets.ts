// Targets and sources of the Model tab. A target's id is also the language name the
// type generator is asked for.

export const modelTargets = [
  { id: "typescript", label: "TypeScript", mode: "typescript" },
  { id: "python", label: "Python", mode: "python" },
  { id: "go", label: "Go", mode: "go" },
  { id: "swift", label: "Swift", mode: "swift" },
  { id: "kotlin", label: "Kotlin", mode: "kotlin" },
  { id: "java", label: "Java", mode: "java" },
  { id: "csharp", label: "C#", mode: "csharp" },
  { id: "dart", label: "Dart", mode: "dart" },
  { id: "rust", label: "Rust", mode: "rust" },
  { id: "ruby", label: "Ruby", mode: "ruby" },
  { id: "php", label: "PHP", mode: "php" },
  { id: "schema", label: "JSON Schema", mode: "json" },
] as const;

export type ModelTargetId = (typeof modelTargets)[number]["id"];

export const modelSources = [
  { id: "request", label: "Request" },
  { id: "response", label: "Response" },
  { id: "both", label: "Both" },
] as const;

export type ModelSource = (typeof modelSources)[number]["id"];

export function modelEditorMode(target: ModelTargetId): string {
  return modelTargets.find((t) => t.id === target)?.mode ?? "plaintext";
}
