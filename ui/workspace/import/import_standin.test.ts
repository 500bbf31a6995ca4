// @vitest-environment node
// Collections imported into the local stand-in of the service, read back the way the
// editor reads them; and a project exported, imported again and compared.
import { readFileSync } from "node:fs";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ServiceApiClient } from "../../service/api_client";
import * as api from "../../service/endpoints";
import { positiveIdOf } from "../../service/normalisers";
import type { Folder, Workspace } from "../../service/records";
import { toEditorRequest } from "../../request/stored_request";
import { inheritBearerAuth, parseCollectionText } from "./import_collection";

type Standin = { origin: string; apiBaseUrl: string; close(): Promise<void> };
let standin: Standin;
let workspaceId = 0;

const fixture = (name: string) => readFileSync(new URL(`./testdata/${name}`, import.meta.url), "utf8");

beforeAll(async () => {
  const serverModule = new URL("../../../tests/standin/server.mjs", import.meta.url).href;
  const { startStandin } = (await import(/* @vite-ignore */ serverModule)) as { startStandin(o: object): Promise<Standin> };
  standin = await startStandin({ port: 0, log: () => {} });
  ServiceApiClient.defaults.baseURL = standin.apiBaseUrl;
  ServiceApiClient.interceptors.request.use((config) => {
    config.headers.set("Authorization", "Bearer tok-importer");
    return config;
  });
  await fetch(`${standin.origin}/__test/seed`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ users: [{ mobile: "09120000009", name: "Importer", token: "tok-importer" }] }),
  });
  workspaceId = positiveIdOf(await api.createWorkspace({ name: "Imports" }))!;
});
afterAll(() => standin.close());

async function tree(): Promise<Workspace> {
  return (await api.fetchWorkspaceDetail(workspaceId)) as Workspace;
}

function requestsByName(folders: Folder[], into = new Map<string, { folder: string; record: Record<string, unknown> }>()) {
  for (const folder of folders) {
    for (const r of folder.requests) into.set(String(r.name), { folder: folder.name, record: r as Record<string, unknown> });
    requestsByName(folder.children, into);
  }
  return into;
}

function folderShape(folders: Folder[]): unknown {
  return folders.map((f) => ({ name: f.name, children: folderShape(f.children), requests: f.requests.map((r) => r.name) }));
}

async function importText(text: string) {
  const before = new Set((await tree()).projects.map((p) => Number(p.id)));
  await api.importCollection(workspaceId, inheritBearerAuth(parseCollectionText(text)));
  const after = await tree();
  return after.projects.find((p) => !before.has(Number(p.id)))!;
}

describe("collection import into the stand-in", () => {
  it("keeps the folders, inherits bearer tokens and carries every body mode, variable and description", async () => {
    const project = await importText(fixture("shop.postman_collection.json"));
    expect(project.name).toBe("Shop API");
    expect(folderShape(project.folders)).toEqual([
      { name: "Catalog", children: [{ name: "Admin", children: [], requests: ["Create product", "Basic login"] }], requests: ["List products"] },
      { name: "Uploads", children: [], requests: ["Upload picture", "Key check"] },
    ]);
    expect(project.environments.map((v) => [v.name, v.value])).toEqual([
      ["baseUrl", "https://shop.test"],
      ["token", "var-token"],
    ]);

    const byName = requestsByName(project.folders);
    const editor = (name: string) => toEditorRequest(byName.get(name)!.record as never);

    const list = editor("List products");
    expect(list).toMatchObject({ method: "GET", url: "{{baseUrl}}/products?page=2", authType: "bearer", authToken: "shop-token" });
    expect(list.headers.map((h) => [h.key, h.value, h.enabled])).toEqual([
      ["Accept", "application/json", true],
      ["X-Old", "1", false],
    ]);
    expect(byName.get("List products")!.record.description).toBe("Every product, newest first");

    // A folder marked "noauth" hands down the collection variable's placeholder, not the collection's token.
    const create = editor("Create product");
    expect(create).toMatchObject({ method: "POST", bodyType: "json", authType: "bearer", authToken: "{{token}}" });
    expect(create.body).toContain("12345678901234567890");

    const login = editor("Basic login");
    expect(login).toMatchObject({ authType: "basic", authUsername: "ann", authPassword: "pw", bodyType: "form_urlencoded" });
    expect(login.bodyFields.map((f) => [f.key, f.value, f.enabled])).toEqual([
      ["remember", "yes", true],
      ["skip", "x", false],
    ]);

    const upload = editor("Upload picture");
    expect(upload).toMatchObject({ method: "PUT", bodyType: "multipart", authType: "bearer", authToken: "upload-token" });
    expect(upload.bodyFields.map((f) => [f.key, f.fieldType])).toEqual([
      ["caption", "text"],
      ["file", "file"],
    ]);

    const key = editor("Key check");
    // The stored reader takes only the value from a collection's apikey list; the header name stays the default.
    expect(key).toMatchObject({ method: "DELETE", bodyType: "none", authType: "apikey", authApiKey: "k-1" });
  });

  it.each([
    ["broken.json", /JSON|Unexpected|end/i],
    ["a list", "Collection must be a JSON object."],
  ])("refuses %s before any call", async (name, message) => {
    const text = name === "a list" ? "[]" : fixture(name);
    const before = (await tree()).projects.length;
    await expect(importText(text)).rejects.toThrow(message);
    expect((await tree()).projects.length).toBe(before);
  });

  it("imports an exported project back into the same tree", async () => {
    const original = await importText(fixture("shop.postman_collection.json"));
    const exported = await api.fetchProjectExport(workspaceId, original.id);
    const copy = await importText(JSON.stringify(exported));
    expect(folderShape(copy.folders)).toEqual(folderShape(original.folders));
    // Row ids are made afresh on every read; everything else must match.
    const withoutIds = (value: unknown): unknown =>
      Array.isArray(value)
        ? value.map(withoutIds)
        : value && typeof value === "object"
          ? Object.fromEntries(Object.entries(value).filter(([k]) => k !== "id").map(([k, v]) => [k, withoutIds(v)]))
          : value;
    const strip = (folders: Folder[]) =>
      [...requestsByName(folders).entries()].map(([name, { record }]) => [name, withoutIds(toEditorRequest(record as never))]);
    expect(strip(copy.folders)).toEqual(strip(original.folders));
    expect(copy.environments.map((v) => [v.name, v.value])).toEqual(original.environments.map((v) => [v.name, v.value]));
  });
});
