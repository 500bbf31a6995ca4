// How an outside change of the text reaches the editor without resetting the caret
// while the user types: only a value that differs from both the last one pushed and
// the editor's own text replaces the editor's text.

export type ValueSync = "none" | "remember" | "replace";

export function valueSync(value: unknown, lastPushed: string | undefined, editorText: string | null): ValueSync {
  if (typeof value !== "string" || value === lastPushed) return "none";
  if (editorText === null || editorText === value) return "remember";
  return "replace";
}
