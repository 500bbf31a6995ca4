import { describe, expect, it } from "vitest";
import type { BodyFieldRow, KeyValueRow } from "./editor_request";
import { readBodyFieldRows, readKeyValueRows, writeBodyFieldRows, writeKeyValueRows } from "./stored_rows";

const strip = <T extends { id: string }>(rows: T[]) => rows.map(({ id: _id, ...rest }) => rest);

describe("readKeyValueRows", () => {
  it.each([
    ["status 0", [{ key: "a", value: "1", status: 0 }], [{ key: "a", value: "1", enabled: false }]],
    ["disabled false, status 0", [{ key: "a", value: "1", disabled: false, status: 0 }], [{ key: "a", value: "1", enabled: false }]],
    ['disabled "true" beats status 1', [{ key: "a", value: "1", disabled: "true", status: 1 }], [{ key: "a", value: "1", enabled: false }]],
    ["isDisabled 1", [{ key: "a", value: "1", isDisabled: 1 }], [{ key: "a", value: "1", enabled: false }]],
    ["is_disabled after a missing disabled", [{ key: "a", value: "1", is_disabled: "1" }], [{ key: "a", value: "1", enabled: false }]],
    ['status "0"', [{ key: "a", value: "1", status: "0" }], [{ key: "a", value: "1", enabled: false }]],
    ["plain enabled row", [{ key: "a", value: "1", status: 1 }], [{ key: "a", value: "1", enabled: true }]],
    ["number value", [{ key: "n", value: 5 }], [{ key: "n", value: "5", enabled: true }]],
    ["object value", [{ key: "o", value: { x: [1] } }], [{ key: "o", value: '{"x":[1]}', enabled: true }]],
    ["null value", [{ key: "z", value: null }], [{ key: "z", value: "", enabled: true }]],
    ["description wins over comment", [{ key: "a", value: "", description: " d ", comment: "c" }], [{ key: "a", value: "", enabled: true, comment: "d" }]],
    ["comment when no description", [{ key: "a", value: "", comment: " c " }], [{ key: "a", value: "", enabled: true, comment: "c" }]],
    ["blank comment is none", [{ key: "a", value: "", comment: "  " }], [{ key: "a", value: "", enabled: true }]],
    [
      "map row with type member",
      [{ q: "1", type: "x", order: 3, status: 0 }],
      [
        { key: "q", value: "1", enabled: false },
        { key: "type", value: "x", enabled: false },
      ],
    ],
    ["non-objects skipped", [1, "a", null, [], { key: "k", value: "v" }], [{ key: "k", value: "v", enabled: true }]],
  ])("%s", (_name, stored, expected) => {
    expect(strip(readKeyValueRows(stored))).toEqual(expected);
  });

  it.each([
    ["JSON text", ' [{"key":"a","value":"1"}] ', 1],
    ["blank text", "   ", 0],
    ["object text", '{"key":"a","value":"1"}', 0],
    ["text that is not JSON", "a=1", 0],
    ["commented JSON is not strict", '[{"key":"a","value":"1"}] // c', 0],
    ["number", 5, 0],
    ["missing", undefined, 0],
  ])("row list from %s", (_name, stored, count) => {
    expect(readKeyValueRows(stored)).toHaveLength(count);
  });

  it("gives each row a fresh local id", () => {
    const rows = readKeyValueRows([{ key: "a", value: "" }, { key: "b", value: "" }]);
    expect(rows[0].id).toBeTruthy();
    expect(rows[0].id).not.toBe(rows[1].id);
  });
});

describe("readBodyFieldRows", () => {
  it("reads the field type and skips a map's type member", () => {
    const rows = readBodyFieldRows([
      { key: "f", value: "a.png", type: "FILE" },
      { key: "t", value: "x", type: "other" },
      { q: "1", type: "file" },
    ]);
    expect(strip(rows)).toEqual([
      { key: "f", value: "a.png", enabled: true, fieldType: "file" },
      { key: "t", value: "x", enabled: true, fieldType: "text" },
      { key: "q", value: "1", enabled: true, fieldType: "text" },
    ]);
  });
});

describe("writing rows", () => {
  const row = (key: string, value: string, extra: Partial<KeyValueRow> = {}): KeyValueRow => ({
    id: key + value,
    key,
    value,
    enabled: true,
    ...extra,
  });

  it("drops blank rows, numbers the kept ones and keeps comment-only rows", () => {
    const rows = [row("a", "1"), row(" ", " "), row("b", "", { enabled: false }), row("", "", { comment: "  note " })];
    expect(writeKeyValueRows(rows)).toEqual([
      { key: "a", value: "1", disabled: false, order: 1, status: 1 },
      { key: "b", value: "", disabled: true, order: 2, status: 0 },
      { key: "", value: "", disabled: false, order: 3, status: 1, description: "note" },
    ]);
    expect(Object.keys(writeKeyValueRows([row("k", "v", { comment: "c" })])[0])).toEqual([
      "key",
      "value",
      "disabled",
      "order",
      "status",
      "description",
    ]);
  });

  it("stores a file row by its file name, never its path", () => {
    const fields: BodyFieldRow[] = [
      { id: "1", key: "upload", value: "", enabled: true, fieldType: "file", filePath: "/home/u/report.pdf" },
      { id: "2", key: "", value: "", enabled: true, fieldType: "file", filePath: "/home/u/only-path.txt" },
      { id: "3", key: "note", value: "hi", enabled: false, fieldType: "text" },
    ];
    const written = writeBodyFieldRows(fields);
    expect(written).toEqual([
      { key: "upload", value: "report.pdf", type: "file", disabled: false, order: 1, status: 1 },
      { key: "", value: "only-path.txt", type: "file", disabled: false, order: 2, status: 1 },
      { key: "note", value: "hi", type: "text", disabled: true, order: 3, status: 0 },
    ]);
    expect(JSON.stringify(written)).not.toContain("/home/u");
  });
});
