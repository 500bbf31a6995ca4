import { describe, expect, it } from "vitest";
import { type KeyValueRow, newEditorRequest } from "../editor_request";
import { bulkTextToRows, rowsToBulkText } from "./bulk_edit";
import { subTabBadge } from "./editor_sub_tabs";
import { applyHeaderPreset, headerPresets } from "./header_presets";

const row = (key: string, value = "", enabled = true, comment = ""): KeyValueRow => ({ id: key + value, key, value, enabled, comment });
const preset = (id: string) => headerPresets.find((p) => p.id === id)!;

describe("header presets", () => {
  it("the Bearer preset takes over a disabled lower-case authorization row", () => {
    const rows = [row("Accept", "*/*"), row(" authorization ", "old", false)];
    expect(applyHeaderPreset(rows, preset("auth-bearer"))).toEqual([rows[0], { ...rows[1], value: "Bearer ", enabled: true }]);
  });

  it.each([
    ["Bearer then Basic", ["auth-bearer", "auth-basic"], [["Authorization", "Basic "]]],
    ["Content-Type twice", ["json-content-type", "json-content-type"], [["Content-Type", "application/json"]]],
    ["two different headers", ["json-accept", "auth-api-key"], [["Accept", "application/json"], ["X-API-Key", ""]]],
  ])("%s", (_, ids, expected) => {
    const rows = ids.reduce<KeyValueRow[]>((acc, id) => applyHeaderPreset(acc, preset(id)), []);
    expect(rows.map((r) => [r.key, r.value])).toEqual(expected);
    expect(rows.every((r) => r.enabled)).toBe(true);
  });
});

describe("sub-tab badges", () => {
  const request = {
    ...newEditorRequest(),
    params: [row("a"), row("", "no key"), row("b", "", false), row("c")],
    headers: [row("X", "1", false)],
    authType: "bearer" as const,
  };
  it.each([
    ["params", 2],
    ["headers", 0],
    ["auth", 1],
    ["body", 0],
    ["code", 0],
  ] as const)("%s shows %i", (tab, count) => {
    expect(subTabBadge(tab, request)).toBe(count);
  });
});

describe("bulk edit", () => {
  const rows = [row("Accept", "*/*", true, "what we take"), row("X-Old", "1", false), row("", "")];

  it("writes one line per row, disabled rows commented out, empty rows left out", () => {
    expect(rowsToBulkText(rows)).toBe("Accept: */*\n// X-Old: 1");
  });

  it("reads lines back, keeping the id and description of the row with the same key", () => {
    const back = bulkTextToRows("Accept: text/html\n//X-Old:2\n\nX-New: a:b\nLonely", rows);
    expect(back.map((r) => [r.key, r.value, r.enabled])).toEqual([
      ["Accept", "text/html", true],
      ["X-Old", "2", false],
      ["X-New", "a:b", true],
      ["Lonely", "", true],
    ]);
    expect(back[0]).toMatchObject({ id: rows[0].id, comment: "what we take" });
    expect(back[2].id).not.toBe(rows[2].id);
  });

  it("a round trip gives the same rows", () => {
    const kept = rows.slice(0, 2);
    expect(bulkTextToRows(rowsToBulkText(kept), kept)).toEqual(kept);
  });
});
