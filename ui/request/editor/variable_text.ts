// The text rules of the variable-aware input: placeholders, the typed name, auto-close
// of "{{", and inserting a chosen variable.
import type { EnvironmentVariable } from "../../service/records";

export type VariableState = "missing" | "empty" | "ok";

export interface Placeholder {
  name: string;
  /** Index of the first "{". */
  start: number;
  /** Index just after the last "}". */
  end: number;
}

export type TextRun = { kind: "text"; text: string } | { kind: "variable"; text: string; placeholder: Placeholder };

const highlightPattern = () => /\{\{([^}]+)\}\}/g;

export function placeholdersOf(text: string): Placeholder[] {
  const found: Placeholder[] = [];
  for (const m of text.matchAll(highlightPattern())) {
    found.push({ name: m[1].trim(), start: m.index, end: m.index + m[0].length });
  }
  return found;
}

export function splitRuns(text: string): TextRun[] {
  const runs: TextRun[] = [];
  let at = 0;
  for (const p of placeholdersOf(text)) {
    if (p.start > at) runs.push({ kind: "text", text: text.slice(at, p.start) });
    runs.push({ kind: "variable", text: text.slice(p.start, p.end), placeholder: p });
    at = p.end;
  }
  if (at < text.length) runs.push({ kind: "text", text: text.slice(at) });
  return runs;
}

/** The placeholder around a caret position, from just before its first brace to just after its last. */
export function placeholderAt(text: string, caret: number): Placeholder | null {
  return placeholdersOf(text).find((p) => caret >= p.start && caret <= p.end) ?? null;
}

export function variableState(variables: readonly EnvironmentVariable[], name: string): VariableState {
  const found = variables.find((v) => v.name === name);
  if (!found) return "missing";
  return (found.value ?? "").trim() === "" ? "empty" : "ok";
}

export function findVariable(variables: readonly EnvironmentVariable[], name: string): EnvironmentVariable | undefined {
  return variables.find((v) => v.name === name);
}

/** An opening brace before the caret with no closing brace after it. */
export function hasOpenBrace(before: string): boolean {
  return before.lastIndexOf("{") > before.lastIndexOf("}");
}

/** The name being typed after "{" or "{{", or null. */
export function typedName(text: string, caret: number): string | null {
  const m = /\{\{?([^}]*)$/.exec(text.slice(0, caret));
  return m ? m[1] : null;
}

export function suggestionsFor(variables: readonly EnvironmentVariable[], typed: string): EnvironmentVariable[] {
  const needle = typed.toLowerCase();
  return variables.filter((v) => v.name.toLowerCase().includes(needle));
}

export function offersNewVariable(variables: readonly EnvironmentVariable[], typed: string, workspaceActive: boolean): boolean {
  const name = typed.trim();
  return workspaceActive && name !== "" && !variables.some((v) => v.name === name);
}

export interface TextEdit {
  text: string;
  caret: number;
}

/** Drops any run of "}" right after a complete placeholder. */
export function dropExtraClosingBraces(text: string, caret: number): TextEdit {
  let out = "";
  let newCaret = caret;
  let at = 0;
  for (const m of text.matchAll(/(\{\{[^}]+\}\})(\}+)/g)) {
    const extraStart = m.index + m[1].length;
    const extraEnd = extraStart + m[2].length;
    out += text.slice(at, extraStart);
    if (caret > extraStart) newCaret -= Math.min(caret, extraEnd) - extraStart;
    at = extraEnd;
  }
  out += text.slice(at);
  return { text: out, caret: newCaret };
}

/**
 * When the text before the caret has just come to end with "{{", the closing pair is
 * added at the caret (unless one follows already). Null when the rule does not apply.
 */
export function autoClose(previous: string, text: string, caret: number): TextEdit | null {
  if (!text.slice(0, caret).endsWith("{{") || previous.slice(0, caret).endsWith("{{")) return null;
  if (text.slice(caret).startsWith("}}")) return { text, caret };
  return { text: text.slice(0, caret) + "}}" + text.slice(caret), caret };
}

export interface TypingResult extends TextEdit {
  /** The auto-close rule fired: never coalesced, suggestions open. */
  autoClosed: boolean;
  openSuggestions: boolean;
  /** The caret lies within a complete placeholder. */
  inPlaceholder: boolean;
}

/** Every rule that runs on a change of the field's text. */
export function applyTypingRules(previous: string, rawText: string, rawCaret: number): TypingResult {
  const cleaned = dropExtraClosingBraces(rawText, rawCaret);
  const closed = autoClose(previous, cleaned.text, cleaned.caret);
  if (closed) return { ...closed, autoClosed: true, openSuggestions: true, inPlaceholder: true };
  const before = cleaned.text.slice(0, cleaned.caret);
  return {
    ...cleaned,
    autoClosed: false,
    openSuggestions: hasOpenBrace(before),
    inPlaceholder: placeholderAt(cleaned.text, cleaned.caret) !== null,
  };
}

/** Puts "{{name}}" where the field's selection says; null when there is nowhere to put it. */
export function insertVariable(text: string, selStart: number, selEnd: number, name: string): TextEdit | null {
  const wrapped = `{{${name}}}`;
  const around = placeholderAt(text, selStart);
  if (around) {
    const next = text.slice(0, around.start) + wrapped + text.slice(around.end);
    return { text: next, caret: around.start + wrapped.length };
  }
  const before = text.slice(0, selEnd);
  if (hasOpenBrace(before)) {
    const brace = before.lastIndexOf("{");
    const opening = brace > 0 && text[brace - 1] === "{" ? brace - 1 : brace;
    let rest = text.slice(selEnd);
    if (rest.startsWith("}}")) rest = rest.slice(2);
    else if (rest.startsWith("}")) rest = rest.slice(1);
    return { text: text.slice(0, opening) + wrapped + rest, caret: opening + wrapped.length };
  }
  if (selStart !== selEnd) {
    if (selStart === 0 && selEnd === text.length && text.includes("{{")) {
      const last = text.lastIndexOf("{{");
      const m = /^\{\{[^}]*\}{0,2}/.exec(text.slice(last));
      const end = last + (m ? m[0].length : 2);
      return { text: text.slice(0, last) + wrapped + text.slice(end), caret: last + wrapped.length };
    }
    return { text: text.slice(0, selStart) + wrapped + text.slice(selEnd), caret: selStart + wrapped.length };
  }
  return null;
}

/** The caret position under a pointer: the smallest n whose first n characters are wider than the distance. */
export function caretAtDistance(text: string, distance: number, widthOf: (prefix: string) => number): number {
  const from = Math.max(0, distance);
  for (let n = 1; n <= text.length; n++) {
    if (widthOf(text.slice(0, n)) > from) return n;
  }
  return text.length;
}

export interface PopoverPlace {
  top: number;
  left: number;
  width: number;
  above: boolean;
}

export const POPOVER_MIN_WIDTH = 280;

export function popoverPlace(
  field: { top: number; bottom: number; left: number; width: number },
  viewport: { width: number; height: number },
): PopoverPlace {
  const width = Math.max(field.width, POPOVER_MIN_WIDTH);
  const above = viewport.height - field.bottom < 280 && field.top > 296;
  const top = above ? field.top - 284 : field.bottom + 4;
  const left = Math.min(Math.max(field.left, 8), Math.max(8, viewport.width - width - 8));
  return { top, left, width, above };
}
