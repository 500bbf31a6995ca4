// {{name}} placeholders: substitution at send time and the finder of names left unresolved.

export interface VariableLike {
  name: string;
  value: string;
}

export type Substitute = (text: string) => string;

/** Placeholder for substitution and the unresolved check; the input fields highlight with a looser one. */
export const placeholderPattern = /\{\{\s*([^}\s]+)\s*\}\}/g;

export function substituteVariables(text: string, variables: readonly VariableLike[] | null | undefined): string {
  if (!text || !variables || variables.length === 0) return text;
  const values = new Map<string, string>();
  for (const v of variables) values.set(v.name, v.value ?? "");
  return text.replace(new RegExp(placeholderPattern.source, "g"), (_match, name: string) =>
    values.has(name) ? (values.get(name) as string) : `{{${name}}}`,
  );
}

export function findUnresolvedVariables(text: string): string[] {
  if (typeof text !== "string" || !text) return [];
  const names: string[] = [];
  for (const m of text.matchAll(new RegExp(placeholderPattern.source, "g"))) {
    const name = m[1].trim();
    if (name && !names.includes(name)) names.push(name);
  }
  return names;
}
