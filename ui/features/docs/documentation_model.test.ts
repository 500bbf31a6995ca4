import { describe, expect, it } from "vitest";
import type { Folder, Project, SavedRequest } from "../../service/records";
import { withBaseUrl } from "./base_url_override";
import { maskedHeaderValue, storedAuthSummary } from "./credential_masking";
import { defaultDocsConfig, type DocsConfig } from "./docs_config";
import { adjustHexColor, buildDocumentationModel, collectEndpoints, exampleResponsePayload, parseJsonOrText } from "./documentation_model";

let nextId = 1;
function request(fields: Partial<SavedRequest>): SavedRequest {
  return { id: nextId++, order: 0, url: "", examples: [], ...fields };
}
function folder(name: string, requests: SavedRequest[] = [], children: Folder[] = []): Folder {
  return { id: nextId++, name, requests, children };
}
function project(folders: Folder[], environments: Project["environments"] = []): Project {
  return { id: 1, name: "Shop", color: "", environments, folders };
}
const config = (patch: Partial<DocsConfig> = {}): DocsConfig => ({ ...defaultDocsConfig, ...patch });

describe("collectEndpoints", () => {
  it("walks a folder's own requests before its children, depth first, with the path as group", () => {
    const tree = [
      folder("Users", [request({ name: "list" }), request({ name: "make" })], [folder("Admin", [request({ name: "ban" })], [folder("", [request({ name: "deep" })])])]),
      folder("Orders", [request({ name: "all" })]),
    ];
    expect(collectEndpoints(tree).map((e) => [e.name, e.group])).toEqual([
      ["list", "Users"],
      ["make", "Users"],
      ["ban", "Users / Admin"],
      ["deep", "Users / Admin / "],
      ["all", "Orders"],
    ]);
  });

  it.each([
    ["rows as JSON text, disabled ones too", JSON.stringify([{ key: "a", value: "1", disabled: true }]), [{ key: "a", value: "1", disabled: true }]],
    ["a list taken unchanged", [{ key: "b", value: "2" }], [{ key: "b", value: "2" }]],
    ["text that is not JSON", "a=1", []],
    ["JSON that is not a list", '{"key":"a"}', []],
    ["nothing", undefined, []],
  ])("params: %s", (_, params, expected) => {
    expect(collectEndpoints([folder("F", [request({ params })])])[0].params).toEqual(expected);
  });

  it.each([
    ["empty method and url", {}, { method: "GET", url: "", body: "", responseRaw: null }],
    ["lower-case method, object body", { method: "post", url: "/x", body: { a: 1 } }, { method: "POST", url: "/x", body: '{\n  "a": 1\n}' }],
    ["only the first example's response counts", { examples: [{ id: 1, url: "", response: "" }, { id: 2, url: "", response: "later" }] }, { responseRaw: null }],
    ["first example's response", { examples: [{ id: 1, url: "", response: '{"ok":true}' }] }, { responseRaw: '{"ok":true}' }],
  ])("%s", (_, fields, expected) => {
    expect(collectEndpoints([folder("F", [request(fields as Partial<SavedRequest>)])])[0]).toMatchObject(expected);
  });
});

describe("buildDocumentationModel", () => {
  it("groups by folder path in first-seen order, numbering sections and endpoints from 0", () => {
    const tree = [folder("A", [request({ name: "a1" })]), folder("", [request({ name: "d1" })]), folder("A", [request({ name: "a2" })])];
    const model = buildDocumentationModel(project(tree), config());
    expect(model.sections.map((s) => [s.groupName, s.endpoints.map((e) => `${e.id}:${e.summary}`)])).toEqual([
      ["A", ["ep-0-0:a1", "ep-0-1:a2"]],
      ["Default", ["ep-1-0:d1"]],
    ]);
  });

  it("documents query rows then header rows, and the examples of body and response", () => {
    const req = request({
      name: "Create",
      method: "post",
      url: "/users",
      params: JSON.stringify([{ key: "page", value: "1", description: "Page number" }]),
      headers: JSON.stringify([{ key: "X-Trace", value: "" }, { key: "Accept", value: "application/json" }]),
      body: '{"name":"Ann"}',
      examples: [{ id: 9, url: "", response: JSON.stringify({ status: 201, message: "Created", data: { id: 7 } }) }],
    });
    const [endpoint] = buildDocumentationModel(project([folder("Users", [req])]), config()).sections[0].endpoints;
    expect(endpoint).toEqual({
      id: "ep-0-0",
      method: "POST",
      path: "/users",
      summary: "Create",
      description: "Create",
      parameters: [
        { name: "page", in: "query", type: "string", required: false, desc: "Page number" },
        { name: "X-Trace", in: "header", type: "string", required: true, desc: "" },
        { name: "Accept", in: "header", type: "string", required: true, desc: "application/json" },
      ],
      requestExample: { name: "Ann" },
      responseExample: { id: 7 },
    });
  });

  it("gives a base URL card, then one card per variable; the later of two names wins in envVars", () => {
    const vars = [
      { id: 1, name: "host", value: "https://a.test" },
      { id: 2, name: "host", value: "https://b.test" },
    ];
    const model = buildDocumentationModel(project([], vars), config({ baseUrl: " https://api.test/ " }));
    expect(model.sections).toEqual([]);
    expect(model.landingConfig.envConfigCards).toEqual([
      { label: "Base URL", value: " https://api.test/ ", desc: "Main API endpoint base URL" },
      { label: "host", value: "https://a.test", desc: "Environment Variable" },
      { label: "host", value: "https://b.test", desc: "Environment Variable" },
    ]);
    expect({ ...model.envVars }).toEqual({ host: "https://b.test" });
  });

  it("leaves variable values and their cards out with the Environment Variables switch off", () => {
    const model = buildDocumentationModel(project([], [{ id: 1, name: "token", value: "s3cret" }]), config({ showEnvVars: false }));
    expect(model.landingConfig.envConfigCards).toEqual([]);
    expect(JSON.stringify(model)).not.toContain("s3cret");
  });

  it("has no sections with the Endpoints switch off, and falls back to the default texts", () => {
    const model = buildDocumentationModel(project([folder("F", [request({})])]), config({ showEndpoints: false, projectName: "", heroTitle: "", heroDescription: "" }));
    expect(model).toMatchObject({
      title: "API Documentation",
      version: "v1.0.0",
      landingConfig: { heroTag: "API Documentation", heroTitle: "Welcome to API Portal", heroDescription: "Explore the API endpoints, parameters, and responses." },
      sections: [],
    });
  });

  it("never carries a stored credential or a credential header in clear", () => {
    const req = request({
      auth_type: "bearer_token",
      auth: JSON.stringify({ token: "stored-bearer-secret" }),
      headers: JSON.stringify([
        { key: "Authorization", value: "Bearer header-secret" },
        { key: "Cookie", value: "sid=cookie-secret" },
        { key: "x-api-key", value: "key-secret" },
      ]),
    });
    for (const showAuth of [true, false]) {
      const model = buildDocumentationModel(project([folder("F", [req])]), config({ showAuth }));
      const text = JSON.stringify(model);
      expect(text).not.toMatch(/secret/);
      expect(model.sections[0].endpoints[0].auth).toBe(showAuth ? "Bearer <token>" : undefined);
    }
  });
});

describe("withBaseUrl", () => {
  it.each([
    ["", "{{host}}/users", "{{host}}/users"],
    ["https://api.test", "{{host}}/users", "https://api.test/users"],
    ["https://api.test//", "/users", "https://api.test/users"],
    ["https://api.test/v2/", "http://localhost:8080/users?x=1", "https://api.test/v2/users?x=1"],
    ["https://api.test", "https://old.test", "https://api.test"],
    ["https://api.test", "users", "https://api.test/users"],
    ["https://api.test", "{{host}}", "https://api.test"],
    ["https://api.test", "/a/{{id}}", "https://api.test/a/{{id}}"],
    ["https://api.test", "", "https://api.test"],
  ])("base %j with %j gives %j", (base, url, expected) => {
    expect(withBaseUrl(base, url)).toBe(expected);
  });
});

describe("credential masking", () => {
  it.each([
    ["Authorization", "Bearer abc.def", "Bearer <token>"],
    ["authorization", "Basic dXNlcjpwYXNz", "Basic <credentials>"],
    ["Proxy-Authorization", "opaque", "<token>"],
    ["Authorization", "Bearer {{token}}", "Bearer {{token}}"],
    ["Authorization", "", ""],
    ["Cookie", "sid=1; theme=dark", "<cookie>"],
    ["X-API-Key", "k-123", "<api-key>"],
    ["api_key", "k-123", "<api-key>"],
    ["X-Auth-Token", "t", "<api-key>"],
    ["X-Custom-Key", "k-123", "k-123"],
    ["Accept", "Bearer-looking text", "Bearer-looking text"],
  ])("%s: %j is shown as %j", (name, value, expected) => {
    expect(maskedHeaderValue(name, value)).toBe(expected);
  });

  it("masks the request's own API-key header whatever its name", () => {
    expect(maskedHeaderValue("X-Custom-Key", "k-123", "x-custom-key")).toBe("<api-key>");
  });

  it.each([
    ["bearer_token", JSON.stringify({ token: "t" }), "Bearer <token>"],
    ["basic_auth", JSON.stringify({ username: "u", password: "p" }), "Basic <credentials>"],
    ["api_key", JSON.stringify({ key: "X-Custom", value: "v" }), "X-Custom: <api-key>"],
    ["none", JSON.stringify({ token: "t" }), null],
    ["", "", null],
  ])("stored %s auth is summarised as %j", (type, auth, label) => {
    expect(storedAuthSummary(type, auth)?.label ?? null).toBe(label);
  });
});

describe("payload readers", () => {
  it.each([
    [null, null],
    ["", null],
    ['{"a":1}', { a: 1 }],
    ["// note\n{}", "// note\n{}"],
    ["plain", "plain"],
  ])("parseJsonOrText(%j)", (input, expected) => {
    expect(parseJsonOrText(input)).toEqual(expected);
  });

  it.each([
    [null, null],
    ["plain text", "plain text"],
    [JSON.stringify({ status: 200, message: "OK", data: [1, 2] }), [1, 2]],
    ['{"a":1}', { a: 1 }],
    ["[]", []],
  ])("exampleResponsePayload(%j)", (raw, expected) => {
    expect(exampleResponsePayload(raw)).toEqual(expected);
  });

  it.each([
    ["#ff6200", 26, "#ff7c1a"],
    ["#3b82f6", 26, "#559cff"],
    ["#ffffff", 26, "#ffffff"],
    ["#000000", -5, "#000000"],
  ])("adjustHexColor(%s, %d) is %s", (colour, amount, expected) => {
    expect(adjustHexColor(colour, amount)).toBe(expected);
  });
});
