import { describe, expect, it } from "vitest";
import {
  idField,
  normaliseEnvironmentVariable,
  normaliseFolder,
  normaliseMemberProfile,
  normaliseProject,
  normaliseRequest,
  normaliseWorkspace,
  positiveIdOf,
  reorderIds,
  resourceOf,
  sortByOrder,
  toNumber,
  unescapeBraces,
  unwrapModel,
  unwrapWorkspaceDetail,
} from "./normalisers";

describe("tree normalisers", () => {
  it.each<[string, unknown, unknown[]]>([
    ["children null falls through to subfolders", { children: null, subfolders: [{ id: 1 }, { id: 2 }] }, [1, 2]],
    ["children as an object gives none, later keys ignored", { children: { id: 1 }, subfolders: [{ id: 2 }] }, []],
    ["sub_folders alias", { sub_folders: [{ id: "3" }] }, [3]],
    ["nothing present", {}, []],
  ])("folder children: %s", (_name, raw, ids) => {
    expect(normaliseFolder(raw).children.map((c) => c.id)).toEqual(ids);
  });

  it("sorts requests by order (missing is 0), ties by id", () => {
    const folder = normaliseFolder({
      folder_requests: [
        { id: 7, order: 2 },
        { id: 5 },
        { id: 9, order: 1 },
        { id: 3, order: "" },
      ],
    });
    expect(folder.requests.map((r) => r.id)).toEqual([3, 5, 9, 7]);
    expect(folder.requests.map((r) => r.order)).toEqual([0, 0, 1, 2]);
  });

  it.each<[string, unknown, unknown]>([
    ["folderId text", { folderId: "12" }, 12],
    ["folder_id wins over folderId", { folder_id: 4, folderId: 12 }, 4],
    ["null folder_id falls to folderId", { folder_id: null, folderId: "8" }, 8],
    ["non-numeric folder_id", { folder_id: "abc" }, undefined],
    ["zero folder_id", { folder_id: "0" }, undefined],
  ])("request folder id: %s", (_name, raw, expected) => {
    const request = normaliseRequest(raw);
    expect(request.folder_id).toBe(expected);
    if (expected === undefined) expect("folder_id" in request).toBe(false);
  });

  it("keeps a null folder id when neither key says anything else", () => {
    expect(normaliseRequest({ folder_id: null })).toHaveProperty("folder_id", null);
  });

  it.each<[unknown, unknown]>([
    ["12", 12],
    [0, 0],
    ["0", "0"],
    ["abc", "abc"],
    [null, null],
  ])("id rule keeps %j as %j", (id, expected) => {
    expect(normaliseRequest({ id }).id).toBe(expected);
  });

  it("removes brace escapes from request and example URLs and keeps unknown keys", () => {
    const request = normaliseRequest({
      id: 1,
      url: "https://api.test/\\{\\{host\\}\\}/users",
      extra: "kept",
      examples: [{ id: "2", url: "\\{\\{base\\}\\}", status: "" }],
    });
    expect(request.url).toBe("https://api.test/{{host}}/users");
    expect(request.extra).toBe("kept");
    expect(request.examples[0]).toEqual({ id: 2, url: "{{base}}" });
    expect(normaliseRequest({}).url).toBe("");
    expect(unescapeBraces("")).toBe("");
  });

  it("normalises a whole workspace with aliases and reduced variables", () => {
    const workspace = normaliseWorkspace({
      id: "5",
      name: null,
      environments: [{ id: "1", name: "host", value: 3, secret: "x" }],
      collections: [
        {
          id: 2,
          name: 42,
          color: null,
          environment: [{ id: 8, name: "token" }],
          folder: [{ id: 3, items: [{ id: 4, order: "x" }] }],
        },
      ],
    });
    expect(workspace).toMatchObject({ id: 5, slug: "", name: "", environments: [{ id: 1, name: "host", value: "" }] });
    expect(workspace.environments[0]).not.toHaveProperty("secret");
    const project = workspace.projects[0];
    expect(project).toMatchObject({ id: 2, name: "42", color: "", environments: [{ id: 8, name: "token", value: "" }] });
    expect(project.folders[0].requests[0]).toMatchObject({ id: 4, order: 0, examples: [] });
  });

  it.each<[string, unknown, unknown[]]>([
    ["folders", { folders: [{ id: 1 }] }, [1]],
    ["folder", { folder: [{ id: 2 }] }, [2]],
    ["collections", { collections: [{ id: 3 }] }, [3]],
    ["folders null falls through to folder", { folders: null, folder: [{ id: 4 }] }, [4]],
    ["folder takes precedence over collections", { folder: [{ id: 5 }], collections: [{ id: 6 }] }, [5]],
  ])("project folders from %s", (_name, raw, ids) => {
    expect(normaliseProject(raw).folders.map((f) => f.id)).toEqual(ids);
  });

  it("gives lists that are not lists as empty", () => {
    expect(normaliseProject({ folders: "nope", environments: 3 })).toMatchObject({ folders: [], environments: [], name: "" });
  });

  it("normalises a live variable with a colour fallback", () => {
    expect(normaliseEnvironmentVariable({ id: "x", name: null, color: "#fff" })).toEqual({ id: 0, name: "", value: "#fff" });
    expect(normaliseEnvironmentVariable({ id: "4", name: "a", value: "b", color: "c" })).toEqual({ id: 4, name: "a", value: "b" });
  });
});

describe("ordering", () => {
  const items = [{ id: 1, order: 0 }, { id: 2, order: 1 }, { id: 3, order: 2 }, { id: 4, order: 3 }];
  it.each<[string, unknown, unknown, number[]]>([
    ["moved down lands after its target", 1, 3, [2, 3, 1, 4]],
    ["moved up lands before its target", 4, 2, [1, 4, 2, 3]],
    ["same place", 2, 2, [1, 2, 3, 4]],
    ["unknown id", 9, 2, [1, 2, 3, 4]],
    ["ids as text", "1", "2", [2, 1, 3, 4]],
  ])("reorderIds: %s", (_name, moved, target, expected) => {
    expect(reorderIds(items, moved, target)).toEqual(expected);
  });

  it("sortByOrder returns a new list", () => {
    const list = [{ id: 2, order: 1 }, { id: 1, order: 1 }];
    expect(sortByOrder(list).map((i) => i.id)).toEqual([1, 2]);
    expect(list[0].id).toBe(2);
  });
});

describe("change answers", () => {
  it.each<[unknown, number | undefined]>([
    [5, 5],
    [NaN, undefined],
    [" 7 ", 7],
    ["", undefined],
    ["x", undefined],
    [null, undefined],
    [true, undefined],
  ])("toNumber(%j)", (value, expected) => {
    expect(toNumber(value)).toBe(expected);
  });

  it.each<[string, unknown, unknown]>([
    ["null", null, null],
    ["text that is not JSON", "oops", "oops"],
    ["JSON text unwrapped in turn", JSON.stringify({ data: { id: 1 } }), { id: 1 }],
    ["nested data", { data: { data: { id: 2 } } }, { id: 2 }],
    ["data next to original stops at original's data", { data: { id: 1 }, original: { data: { id: 3, data: { id: 4 } } } }, { id: 3, data: { id: 4 } }],
    ["original without data", { data: { id: 1 }, original: {} }, { data: { id: 1 }, original: {} }],
  ])("unwrapModel: %s", (_name, value, expected) => {
    expect(unwrapModel(value)).toEqual(expected);
  });

  it("finds the carried record", () => {
    expect(resourceOf(JSON.stringify({ data: { folder: { id: "15", name: "F" } } }))).toEqual({ id: "15", name: "F" });
    expect(resourceOf({ data: { id: 1 }, original: { data: { id: 9 } } })).toEqual({ id: 9 });
    expect(resourceOf({ request: { id: "x" }, example: { id: 4 } })).toEqual({ id: 4 });
    expect(resourceOf({ message: "ok" })).toBeNull();
    expect(resourceOf("plain")).toBeNull();
    expect(positiveIdOf({ data: { project: { id: "12" } } })).toBe(12);
    expect(positiveIdOf({ data: { id: 0 } })).toBeNull();
  });

  it.each<[string, unknown, unknown, unknown]>([
    ["record's text null beats meta", { parent_id: "null" }, { parent_id: 4 }, null],
    ["absent in both", {}, {}, undefined],
    ["non-numeric moves on to the next key", { parent_id: "x", parentId: "6" }, {}, 6],
    ["meta consulted after the record", { other: 1 }, { parentId: 8 }, 8],
    ["explicit null", { parent_id: null }, { parent_id: 3 }, null],
  ])("idField: %s", (_name, record, meta, expected) => {
    expect(idField(record, meta, "parent_id", "parentId")).toBe(expected);
  });

  it.each<[string, unknown, unknown]>([
    ["workspace inside data", { data: { workspace: { id: 1, projects: [] } } }, { id: 1, projects: [] }],
    ["collections count as the workspace", { collections: [], data: { x: 1 } }, { collections: [], data: { x: 1 } }],
    ["plain object", { id: 2 }, { id: 2 }],
    ["not an object", "x", "x"],
  ])("unwrapWorkspaceDetail: %s", (_name, value, expected) => {
    expect(unwrapWorkspaceDetail(value)).toEqual(expected);
  });
});

describe("member profile", () => {
  it.each<[string, unknown, unknown]>([
    ["only phone inside data", { data: { phone: " 0912 " } }, { mobile: "0912" }],
    ["aliases and trimming", { full_name: " Ana ", cellphone: "1", email: " a@b.test " }, { name: "Ana", mobile: "1", email: "a@b.test" }],
    ["blank texts count as absent", { name: "  ", display_name: "Bo" }, { name: "Bo" }],
    ["nothing usable", { data: { name: "" } }, undefined],
    ["not an object", "x", undefined],
  ])("%s", (_name, body, expected) => {
    expect(normaliseMemberProfile(body)).toEqual(expected);
  });
});
