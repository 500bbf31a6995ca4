import { afterEach, describe, expect, it } from "vitest";
import {
  clearInputHistory,
  freshHistory,
  loadInputHistory,
  MAX_ENTRIES_PER_FIELD,
  MAX_HISTORY_KEYS,
  openHistory,
  outsideChange,
  recordChange,
  redoStep,
  saveInputHistory,
  storedHistoryKeys,
  typingCoalesces,
  undoStep,
  type FieldHistory,
} from "./input_history";

const values = (h: FieldHistory) => h.entries.map((e) => e.value);

afterEach(() => clearInputHistory(""));

describe("openHistory", () => {
  const stored: FieldHistory = { entries: [{ value: "a", cursor: 1 }, { value: "ab", cursor: 2 }, { value: "a", cursor: 1 }, { value: "abc", cursor: 3 }], index: 0, lastTs: 9 };
  it.each([
    ["no stored history starts with the value alone", undefined, "x", ["x"], 0],
    ["an empty stored history gets the value", { entries: [], index: 0, lastTs: 0 }, "x", ["x"], 0],
    ["the last entry's value moves the index there", stored, "abc", ["a", "ab", "a", "abc"], 3],
    ["an earlier value moves to its latest entry", stored, "a", ["a", "ab", "a", "abc"], 2],
    ["an unknown value is appended", stored, "zz", ["a", "ab", "a", "abc", "zz"], 4],
  ])("%s", (_name, from, value, expected, index) => {
    const h = openHistory(from, value);
    expect(values(h)).toEqual(expected);
    expect(h.index).toBe(index);
  });
});

describe("recording changes", () => {
  it.each([
    ["typing within 500 ms coalesces", [[1, "h", 0], [2, "he", 499]], ["", "he"]],
    ["a pause of 500 ms starts a new step", [[1, "h", 0], [2, "he", 500]], ["", "h", "he"]],
    ["a change asked not to coalesce is its own step", [[1, "h", 0], [2, "he", 10, false]], ["", "h", "he"]],
  ] as const)("%s", (_name, steps, expected) => {
    let h = freshHistory("");
    h = { ...h, lastTs: -10_000 };
    for (const [, value, at, coalesce] of steps) {
      h = recordChange(h, value, value.length, coalesce ?? typingCoalesces(h, value), 1000 + at);
    }
    expect(values(h)).toEqual(expected);
  });

  it.each([
    ["one character more", "abc", "abcd", true],
    ["one character less", "abc", "ab", true],
    ["the same length", "abc", "abd", true],
    ["a paste", "abc", "abc123", false],
    ["a deleted selection", "abcdef", "af", false],
  ])("typing coalescing: %s", (_name, current, next, expected) => {
    expect(typingCoalesces(freshHistory(current), next)).toBe(expected);
  });

  it("a change after undo drops the redo entries", () => {
    let h = recordChange(freshHistory(""), "one", 3, false, 1);
    h = recordChange(h, "two", 3, false, 2);
    h = undoStep(h)!;
    h = recordChange(h, "three", 5, false, 3);
    expect(values(h)).toEqual(["", "one", "three"]);
    expect(redoStep(h)).toBeNull();
  });

  it("keeps at most 200 entries, dropping the oldest", () => {
    let h = freshHistory("");
    for (let i = 1; i <= MAX_ENTRIES_PER_FIELD + 50; i++) h = recordChange(h, `v${i}`, 0, false, i * 1000);
    expect(h.entries).toHaveLength(MAX_ENTRIES_PER_FIELD);
    expect(h.entries[0].value).toBe("v51");
    expect(h.index).toBe(MAX_ENTRIES_PER_FIELD - 1);
    let steps = 0;
    while ((h = undoStep(h) ?? h).index > 0) steps++;
    expect(steps + 1).toBe(MAX_ENTRIES_PER_FIELD - 1);
  });
});

describe("undo, redo and outside changes", () => {
  it("steps back and forth within the entries", () => {
    let h = recordChange(freshHistory("a"), "ab", 2, false, 1);
    expect(undoStep(freshHistory("a"))).toBeNull();
    h = undoStep(h)!;
    expect(h.entries[h.index]).toEqual({ value: "a", cursor: 1 });
    h = redoStep(h)!;
    expect(h.entries[h.index]).toEqual({ value: "ab", cursor: 2 });
    expect(redoStep(h)).toBeNull();
  });

  it.each([
    ["the current value changes nothing", "ab", true, ["a", "ab"]],
    ["a keyed field records it as a step", "new", true, ["a", "ab", "new"]],
    ["a field without a key restarts with it", "new", false, ["new"]],
  ])("%s", (_name, value, keyed, expected) => {
    const h = recordChange(freshHistory("a"), "ab", 2, false, 1);
    const after = outsideChange(h, value, keyed, 100);
    expect(values(after)).toEqual(expected);
    expect(after.entries[after.index].cursor).toBe(after.entries[after.index].value.length);
  });
});

describe("the history store", () => {
  it("gives back a copy, so later edits of a loaded history do not leak into the store", () => {
    saveInputHistory("tab:1:v0:url", freshHistory("a"));
    const loaded = loadInputHistory("tab:1:v0:url")!;
    loaded.entries.push({ value: "b", cursor: 1 });
    expect(values(loadInputHistory("tab:1:v0:url")!)).toEqual(["a"]);
  });

  it("clearInputHistory drops every key with the prefix and nothing else", () => {
    saveInputHistory("tab:1:v0:url", freshHistory("a"));
    saveInputHistory("tab:1:v2:header:x", freshHistory("b"));
    saveInputHistory("tab:12:v0:url", freshHistory("c"));
    clearInputHistory("tab:1:");
    expect(storedHistoryKeys()).toEqual(["tab:12:v0:url"]);
  });

  it("keeps at most 500 keys and drops those used longest ago", () => {
    for (let i = 0; i < MAX_HISTORY_KEYS; i++) saveInputHistory(`k${i}`, freshHistory(String(i)));
    saveInputHistory("k0", freshHistory("used again"));
    saveInputHistory("new", freshHistory("x"));
    const keys = storedHistoryKeys();
    expect(keys).toHaveLength(MAX_HISTORY_KEYS);
    expect(keys).not.toContain("k1");
    expect(keys).toContain("k0");
    expect(keys[keys.length - 1]).toBe("new");
  });
});
