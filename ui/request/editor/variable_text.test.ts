import { describe, expect, it } from "vitest";
import {
  applyTypingRules,
  caretAtDistance,
  insertVariable,
  offersNewVariable,
  placeholderAt,
  popoverPlace,
  splitRuns,
  suggestionsFor,
  typedName,
  variableState,
} from "./variable_text";

const vars = [
  { id: 1, name: "baseUrl", value: "http://x" },
  { id: 2, name: "token", value: "  " },
  { id: 3, name: "BASE_PATH", value: "/v1" },
];

// "|" marks the caret in these tables.
const at = (marked: string) => ({ text: marked.replace("|", ""), caret: marked.indexOf("|") });
const mark = (text: string, caret: number) => text.slice(0, caret) + "|" + text.slice(caret);

describe("typing rules", () => {
  it.each([
    ["two opening braces in an empty field close themselves", "{", "{{|", "{{|}}", true, true],
    ["before an existing closing pair no second pair is added", "{}}", "{{|}}", "{{|}}", true, true],
    ["a single brace opens the suggestions", "", "{|", "{|", false, true],
    ["typing a name after the auto-close keeps the suggestions", "{{|}}", "{{b|}}", "{{b|}}", false, true],
    ["a closing brace after a complete placeholder is dropped", "{{a}}", "{{a}}}|", "{{a}}|", false, false],
    ["a run of extra braces goes, text after it stays", "{{a}}x", "{{a}}}}|x", "{{a}}|x", false, false],
    ["plain text closes the popover", "ab", "abc|", "abc|", false, false],
    ["typing inside a closed placeholder suggests again", "{{a}} ", "{{ab|}} ", "{{ab|}} ", false, true],
  ])("%s", (_name, previous, typed, expected, autoClosed, suggestions) => {
    const { text, caret } = at(typed);
    const result = applyTypingRules(at(previous).text, text, caret);
    expect(mark(result.text, result.caret)).toBe(expected);
    expect(result.autoClosed).toBe(autoClosed);
    expect(result.openSuggestions).toBe(suggestions);
  });

  it("reports a caret inside a complete placeholder", () => {
    const result = applyTypingRules("x {{a}}", "x {{ab}}", 5);
    expect(result.inPlaceholder).toBe(true);
  });
});

describe("the typed name and its suggestions", () => {
  it.each([
    ["{{|", ""],
    ["{|", ""],
    ["{{ba|", "ba"],
    ["x {{ base|", " base"],
    ["{{a}}|", null],
    ["plain|", null],
  ])("%s types %j", (marked, expected) => {
    const { text, caret } = at(marked);
    expect(typedName(text, caret)).toBe(expected);
  });

  it.each([
    ["", ["baseUrl", "token", "BASE_PATH"]],
    ["base", ["baseUrl", "BASE_PATH"]],
    ["URL", ["baseUrl"]],
    [" base", []],
    ["nothing", []],
  ])("%j suggests %j", (typed, names) => {
    expect(suggestionsFor(vars, typed).map((v) => v.name)).toEqual(names);
  });

  it.each([
    ["a new name", "fresh", true, true],
    ["a name with blanks around it that exists", " token ", true, false],
    ["the exact name only", "Token", true, true],
    ["no workspace", "fresh", false, false],
    ["a blank name", "  ", true, false],
  ])("Add new variable for %s", (_name, typed, workspace, expected) => {
    expect(offersNewVariable(vars, typed, workspace)).toBe(expected);
  });
});

describe("insertVariable", () => {
  it.each([
    ["replaces the placeholder the caret is in", "a {{to|k}} b", "a {{token}}| b"],
    ["caret just before a placeholder counts as in it", "|{{x}}", "{{token}}|"],
    ["from the opening pair to the caret, swallowing a closing pair", "url/{{to|}}/x", "url/{{token}}|/x"],
    ["from a single brace, swallowing one closing brace", "{to|}", "{{token}}|"],
    ["from a single brace with nothing after it", "a{t|", "a{{token}}|"],
    ["nothing to insert into", "plain|", null],
  ])("%s", (_name, marked, expected) => {
    const { text, caret } = at(marked);
    const result = insertVariable(text, caret, caret, "token");
    expect(result && mark(result.text, result.caret)).toBe(expected);
  });

  it.each([
    ["a part of the text", "hello world", 6, 11, "hello {{token}}|"],
    ["the whole text holding a pair", "pre {{ab}} post", 0, 15, "pre {{token}}| post"],
    ["the whole text without a pair", "hello", 0, 5, "{{token}}|"],
  ])("with a selection of %s", (_name, text, start, end, expected) => {
    const result = insertVariable(text, start, end, "token")!;
    expect(mark(result.text, result.caret)).toBe(expected);
  });
});

describe("placeholders and their state", () => {
  it("highlights blanks around a name by its trimmed name, and names with inner blanks too", () => {
    const runs = splitRuns("a{{ baseUrl }}b{{two words}}");
    expect(runs.map((r) => (r.kind === "variable" ? `[${r.placeholder.name}]` : r.text))).toEqual([
      "a",
      "[baseUrl]",
      "b",
      "[two words]",
    ]);
    expect(placeholderAt("a{{x}}", 0)).toBeNull();
    expect(placeholderAt("a{{x}}", 6)).toMatchObject({ name: "x", start: 1, end: 6 });
  });

  it.each([
    ["baseUrl", "ok"],
    ["token", "empty"],
    ["baseurl", "missing"],
    ["two words", "missing"],
  ])("%s is %s", (name, state) => expect(variableState(vars, name)).toBe(state));
});

describe("pointer and placement", () => {
  it.each([
    [-5, 1],
    [0, 1],
    [9.9, 1],
    [10, 2],
    [35, 4],
    [1000, 4],
  ])("with 10 px per character a distance of %s gives %s", (distance, caret) => {
    expect(caretAtDistance("abcd", distance, (p) => p.length * 10)).toBe(caret);
  });

  it.each([
    ["below with room below", { top: 100, bottom: 130, left: 50, width: 200 }, { top: 134, left: 50, width: 280, above: false }],
    ["above with under 280 px below and over 296 px above", { top: 500, bottom: 530, left: 50, width: 400 }, { top: 216, left: 50, width: 400, above: true }],
    ["below when there is no room above either", { top: 290, bottom: 530, left: 50, width: 300 }, { top: 534, left: 50, width: 300, above: false }],
    ["kept inside the window on the right", { top: 10, bottom: 40, left: 900, width: 100 }, { top: 44, left: 712, width: 280, above: false }],
    ["kept 8 px from the left edge", { top: 10, bottom: 40, left: 2, width: 100 }, { top: 44, left: 8, width: 280, above: false }],
  ])("%s", (_name, field, expected) => {
    expect(popoverPlace(field, { width: 1000, height: 800 })).toEqual(expected);
  });
});
