import { describe, expect, it } from "vitest";
import { DISABLED_VARIABLES_KEY, isDisabled, readDisabledSet, withVariableActive } from "./disabled_variables";
import { appendSavedRow, applySavedRow, saveVariableRows, type SaveReports } from "./save_variable_rows";
import { applyDeferredChange, mergeReloadedRows, rowsFromPayload, variablesPayload, type VariableRow } from "./variable_rows";

const stored = (id: number, name: string, value: string): VariableRow => ({ id, name, value, origName: name, origValue: value });

describe("the disabled set", () => {
  const storage = (text: string | null) => ({ getItem: () => text });
  it.each([
    ["a stored object", '{"7":{"3":[1,"2"]}}', { "7": { "3": [1, 2] } }],
    ["a list", "[1,2]", {}],
    ["not JSON", "{nope", {}],
    ["nothing", null, {}],
  ])("reads %s", (_name, text, expected) => {
    expect(readDisabledSet(storage(text))).toEqual(expected);
  });

  it("reads nothing when storage throws", () => {
    expect(readDisabledSet({ getItem: () => { throw new Error("denied"); } })).toEqual({});
  });

  it("is held per workspace and project", () => {
    let set = withVariableActive({}, 7, 3, 1, false);
    set = withVariableActive(set, 7, 3, 1, false);
    expect(set).toEqual({ "7": { "3": [1] } });
    expect(isDisabled(set, 7, 3, "1")).toBe(true);
    expect(isDisabled(set, 7, 4, 1)).toBe(false);
    expect(isDisabled(set, 8, 3, 1)).toBe(false);
    expect(isDisabled(withVariableActive(set, 7, 3, 1, true), 7, 3, 1)).toBe(false);
    expect(DISABLED_VARIABLES_KEY).toBe("kobu-project-env-disabled-v1");
  });
});

describe("rows and the stored list", () => {
  it("sorts the payload by id and reads nothing from a payload that is not a list", () => {
    const payload = variablesPayload([{ id: 9, name: "b", value: "2" }, { id: "3" as never, name: "a", value: "" }]);
    expect(payload).toBe('[{"id":3,"name":"a","value":""},{"id":9,"name":"b","value":"2"}]');
    expect(rowsFromPayload(payload).map((r) => r.id)).toEqual([3, 9]);
    expect(rowsFromPayload("")).toEqual([]);
    expect(rowsFromPayload('{"id":1}')).toEqual([]);
  });

  it("a reload keeps what is typed into rows whose stored copy did not change and shows changed stored copies", () => {
    const current = [
      { ...stored(1, "host", "a"), value: "typing" },
      { ...stored(2, "port", "80"), value: "8080" },
      stored(3, "gone", "x"),
      { id: -5, name: "fresh", value: "1", origName: "", origValue: "" },
    ];
    const payload = variablesPayload([
      { id: 1, name: "host", value: "a" },
      { id: 2, name: "port", value: "443" },
      { id: 4, name: "new", value: "n" },
    ]);
    expect(mergeReloadedRows(current, payload).map((r) => [r.id, r.name, r.value])).toEqual([
      [1, "host", "typing"],
      [2, "port", "443"],
      [4, "new", "n"],
      [-5, "fresh", "1"],
    ]);
  });

  it.each([
    ["an update by id", { kind: "update", envId: "2", name: "x", value: "v" } as const, [[1, "a", ""], [2, "b", "v"]]],
    ["an update by name", { kind: "update", envId: 99, name: "a", value: "v" } as const, [[1, "a", "v"], [2, "b", "2"]]],
    ["a create of an existing name", { kind: "create", name: " b ", value: "v" } as const, [[1, "a", ""], [2, "b", "v"]]],
    ["a create with a blank name", { kind: "create", name: "  ", value: "v" } as const, [[1, "a", ""], [2, "b", "2"]]],
  ])("a deferred change: %s", (_name, change, expected) => {
    const rows = applyDeferredChange([stored(1, "a", ""), stored(2, "b", "2")], change);
    expect(rows.map((r) => [r.id, r.name, r.value])).toEqual(expected);
  });

  it("a deferred create of a new name appends a changed row with a negative id", () => {
    const [row] = applyDeferredChange([], { kind: "create", name: " token ", value: "t" });
    expect(row).toMatchObject({ name: "token", value: "t", origName: "", origValue: "" });
    expect(row.id).toBeLessThan(0);
  });
});

function recorder() {
  const seen: string[] = [];
  const reports: SaveReports = {
    rowSaved: (row, saved) => seen.push(`saved ${row.id}->${saved.id} ${saved.name}=${saved.value}`),
    newRowSaved: (row) => seen.push(`new ${row.id} ${row.name}=${row.value}`),
    nameRequired: () => seen.push("name required"),
    failed: (failure) => seen.push(`failed ${String(failure)}`),
    done: () => seen.push("Variables saved"),
  };
  return { seen, reports };
}

describe("saveVariableRows", () => {
  it("saves the rows as they were when Save was pressed, whatever a reload does to the live rows meanwhile", async () => {
    let live: VariableRow[] = [
      { ...stored(1, "host", "a"), value: "b" },
      { ...stored(2, "port", "80"), value: "8080" },
      { id: -1, name: " token ", value: "t", origName: "", origValue: "" },
    ];
    const snapshot = live;
    const sent: unknown[] = [];
    const { seen, reports } = recorder();
    const calls = {
      update: async (body: unknown) => {
        sent.push(["PATCH", body]);
        // Every call reloads the tree; here a member also changed "port" meanwhile.
        live = mergeReloadedRows(live, variablesPayload([{ id: 1, name: "host", value: "b" }, { id: 2, name: "port", value: "9" }]));
        return {};
      },
      create: async (body: unknown) => {
        sent.push(["POST", body]);
        return { id: 30, name: "token", value: "t" };
      },
    };
    expect(await saveVariableRows(snapshot, { name: "extra", value: "" }, calls, reports)).toBe(true);
    expect(sent).toEqual([
      ["PATCH", { envId: 1, name: "host", value: "b" }],
      ["PATCH", { envId: 2, name: "port", value: "8080" }],
      ["POST", { name: "token", value: "t" }],
      ["POST", { name: "extra", value: "" }],
    ]);
    expect(seen).toEqual([
      "saved 1->1 host=b",
      "saved 2->2 port=8080",
      "saved -1->30 token=t",
      expect.stringMatching(/^new -?\d+ extra=$/),
      "Variables saved",
    ]);
  });

  it("stops at the first failed call; rows saved before it stay saved and the rest is not sent", async () => {
    const snapshot = [1, 2, 3].map((id) => ({ ...stored(id, `v${id}`, "old"), value: "new" }));
    const sent: number[] = [];
    const { seen, reports } = recorder();
    const calls = {
      update: async (body: { envId: number }) => {
        sent.push(body.envId);
        if (body.envId === 2) throw "refused";
        return {};
      },
      create: async () => ({}),
    };
    expect(await saveVariableRows(snapshot, null, calls, reports)).toBe(false);
    expect(sent).toEqual([1, 2]);
    expect(seen).toEqual(["saved 1->1 v1=new", "failed refused"]);
  });

  it("skips a row whose name was cleared, saves the others and does not report success", async () => {
    const snapshot = [{ ...stored(1, "a", "x"), name: "  " }, { ...stored(2, "b", "x"), value: "y" }];
    const { seen, reports } = recorder();
    const calls = { update: async () => ({}), create: async () => ({}) };
    expect(await saveVariableRows(snapshot, null, calls, reports)).toBe(false);
    expect(seen).toEqual(["name required", "saved 2->2 b=y"]);
  });

  it("keeps a negative id when the service answers without a record", async () => {
    const { seen, reports } = recorder();
    const row = { id: -7, name: "n", value: "v", origName: "", origValue: "" };
    await saveVariableRows([row], null, { update: async () => ({}), create: async () => null }, reports);
    expect(seen[0]).toBe("saved -7->-7 n=v");
  });
});

describe("applying a saved row to the live rows", () => {
  it("keeps text typed since Save, trims a name that was not touched, and drops a reloaded duplicate", () => {
    const snapshotRow: VariableRow = { id: -1, name: " token ", value: "t", origName: "", origValue: "" };
    const live = [stored(30, "token", "t"), { ...snapshotRow, value: "typed later" }];
    expect(applySavedRow(live, snapshotRow, { id: 30, name: "token", value: "t" })).toEqual([
      { id: 30, name: "token", value: "typed later", origName: "token", origValue: "t" },
    ]);
    expect(appendSavedRow([stored(4, "a", "1")], stored(4, "a", "2"))).toEqual([stored(4, "a", "2")]);
  });
});
