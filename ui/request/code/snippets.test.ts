// @vitest-environment node
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { type EditorRequest, type KeyValueRow, newEditorRequest } from "../editor_request";
import { renderSnippet } from "./render_snippet";
import { buildSnippetRequest, emptyUrlSnippet } from "./snippet_request";
import { type SnippetTargetId, snippetTargets } from "./snippet_targets";

let rowId = 0;
const row = (key: string, value: string, enabled = true): KeyValueRow => ({ id: `r${rowId++}`, key, value, enabled, comment: "" });
const req = (patch: Partial<EditorRequest>): EditorRequest => ({ ...newEditorRequest("Sample"), ...patch });
const vars = [
  { name: "host", value: "api.example.com" },
  { name: "token", value: "s3cret" },
  { name: "empty", value: "" },
];

const cases: Record<string, EditorRequest> = {
  get: req({ url: "https://api.example.com/users", params: [row("page", "2"), row("debug", "1", false)] }),
  post: req({
    method: "POST",
    url: "https://api.example.com/users",
    headers: [row("content-type", "application/json; charset=utf-8"), row("X-Note", 'say "hi"')],
    bodyType: "json",
    body: '{\n  "name": "Ada" // who\n}',
  }),
  form: req({
    method: "POST",
    url: "{{host}}/login",
    bodyType: "form_urlencoded",
    bodyFields: [
      { ...row("user", "ada lovelace"), fieldType: "text" },
      { ...row("pass", "a&b"), fieldType: "text" },
    ],
  }),
  multipart: req({
    method: "PUT",
    url: "https://api.example.com/upload",
    bodyType: "multipart",
    bodyFields: [
      { ...row("a", "1"), fieldType: "text" },
      { ...row("f", ""), fieldType: "file", filePath: "/home/me/pics/x.png" },
      { ...row("g", ""), fieldType: "file" },
    ],
  }),
  basic: req({ url: "https://api.example.com/me", authType: "basic", authUsername: "user" }),
  bearer: req({ url: "https://api.example.com/me", headers: [row("authorization", "typed")], authType: "bearer", authToken: "{{token}}" }),
  apikey: req({ method: "DELETE", url: "https://api.example.com/items/1", authType: "apikey", authApiKeyName: "  ", authApiKey: "k-{{token}}" }),
  unresolved: req({ url: "https://{{host}}/it's/{{missing}}", headers: [row("X-Trace", "{{ missing }}")] }),
};

describe("buildSnippetRequest", () => {
  it.each([
    ["get", "GET", "https://api.example.com/users?page=2", [], null],
    ["post", "POST", "https://api.example.com/users", [["content-type", "application/json; charset=utf-8"], ["X-Note", 'say "hi"']], '{"name":"Ada"}'],
    ["form", "POST", "http://api.example.com/login", [["Content-Type", "application/x-www-form-urlencoded"]], "user=ada+lovelace&pass=a%26b"],
    ["multipart", "PUT", "https://api.example.com/upload", [], "// multipart: a=1, f=@x.png"],
    ["basic", "GET", "https://api.example.com/me", [["Authorization", "Basic dXNlcjo="]], null],
    ["bearer", "GET", "https://api.example.com/me", [["authorization", "typed"], ["Authorization", "Bearer s3cret"]], null],
    ["apikey", "DELETE", "https://api.example.com/items/1", [["X-API-Key", "k-s3cret"]], null],
    ["unresolved", "GET", "https://api.example.com/it's/{{missing}}", [["X-Trace", "{{missing}}"]], null],
  ])("%s", (name, method, url, headers, body) => {
    const built = buildSnippetRequest(cases[name], vars)!;
    expect({ method: built.method, url: built.url, headers: [...built.headers], body: built.body }).toEqual({ method, url, headers, body });
  });

  it("a repeated name keeps its first place with the last value; names differing in case stay apart", () => {
    const r = req({ headers: [row("X-A", "1"), row("x-a", "2"), row("X-A", "3"), row("", "no key"), row(" ", "blank key")], url: "h.test" });
    expect([...buildSnippetRequest(r, [])!.headers]).toEqual([["X-A", "3"], ["x-a", "2"], [" ", "blank key"]]);
  });

  it("a GET with a JSON body carries neither body nor content type", () => {
    const r = req({ url: "h.test", bodyType: "json", body: '{"a":1}' });
    expect(buildSnippetRequest(r, [])).toMatchObject({ body: null, headers: new Map() });
  });

  it("a typed bearer token of an empty placeholder still gives the header", () => {
    const r = req({ url: "h.test", authType: "bearer", authToken: "{{empty}}" });
    expect([...buildSnippetRequest(r, vars)!.headers]).toEqual([["Authorization", "Bearer "]]);
  });

  it.each([[""], ["   "], ["{{empty}}"]])("the URL %j gives the same comment in every target", (url) => {
    const built = buildSnippetRequest(req({ url }), vars);
    expect(built).toBeNull();
    for (const t of snippetTargets) expect(renderSnippet(t.id, built)).toBe(emptyUrlSnippet);
  });
});

function golden(): Map<string, string> {
  const text = readFileSync(new URL("./testdata/snippets.golden", import.meta.url), "utf8");
  const out = new Map<string, string>();
  for (const section of text.split(/^##### /m).slice(1)) {
    const newline = section.indexOf("\n");
    out.set(section.slice(0, newline), section.slice(newline + 1).replace(/\n$/, ""));
  }
  return out;
}

describe("renderSnippet", () => {
  const texts = golden();
  it.each(["get", "post"].flatMap((c) => snippetTargets.map((t) => [c, t.id] as const)))("%s in %s matches its golden text", (name, target) => {
    expect(renderSnippet(target, buildSnippetRequest(cases[name], vars))).toBe(texts.get(`${name} ${target}`));
  });

  it("cURL quotes a single quote inside the single-quoted URL", () => {
    expect(renderSnippet("curl", buildSnippetRequest(cases.unresolved, vars)).split("\n")[0]).toBe(
      "curl -X GET 'https://api.example.com/it'\\''s/{{missing}}' \\",
    );
  });

  it("the multipart comment goes out as cURL data in single quotes", () => {
    expect(renderSnippet("curl", buildSnippetRequest(cases.multipart, vars))).toBe(
      "curl -X PUT 'https://api.example.com/upload' \\\n  -d '// multipart: a=1, f=@x.png'",
    );
  });

  it("Ruby separates headers by commas with none after the last", () => {
    const text = renderSnippet("ruby", buildSnippetRequest(cases.bearer, vars));
    expect(text).toContain('req.initialize_http_header({\n  "authorization" => "typed",\n  "Authorization" => "Bearer s3cret"\n})');
  });

  it("C# puts a content header of a body-less request on an empty content", () => {
    const r = req({ url: "h.test", headers: [row("Content-Type", "text/plain"), row("Accept", "*/*")] });
    const text = renderSnippet("csharp", buildSnippetRequest(r, []));
    expect(text).toContain('request.Headers.Add("Accept", "*/*");\nvar content = new StringContent("", Encoding.UTF8);');
    expect(text).not.toContain('request.Headers.Add("Content-Type"');
  });
});

// Each snippet, written to a file, must pass the checker of its language where that
// toolchain is installed; a template that breaks the syntax fails here.
function has(tool: string): boolean {
  try {
    execFileSync("sh", ["-c", `command -v ${tool}`], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

const dir = mkdtempSync(join(tmpdir(), "kobu-snippets-"));
afterAll(() => rmSync(dir, { recursive: true, force: true }));
const all = Object.keys(cases);
const textOf = (name: string, target: SnippetTargetId) => renderSnippet(target, buildSnippetRequest(cases[name], vars));

function wrapJava(text: string, className: string): string {
  const lines = text.split("\n");
  const imports = lines.filter((l) => l.startsWith("import "));
  const body = lines.filter((l) => !l.startsWith("import "));
  return [...imports, `public class ${className} {`, "public static void main(String[] args) throws Exception {", ...body, "}", "}"].join("\n");
}

describe("snippets pass their language's checker", () => {
  it.skipIf(!has("sh")).each(all)("cURL for %s passes sh -n", (name) => {
    const file = join(dir, `${name}.sh`);
    writeFileSync(file, textOf(name, "curl") + "\n");
    execFileSync("sh", ["-n", file]);
  });

  it.each(all)("JavaScript for %s passes node --check", (name) => {
    const file = join(dir, `${name}.mjs`);
    writeFileSync(file, textOf(name, "javascript") + "\n");
    execFileSync(process.execPath, ["--check", file]);
  });

  it.skipIf(!has("python3")).each(all)("Python for %s compiles", (name) => {
    const file = join(dir, `${name}.py`);
    writeFileSync(file, textOf(name, "python") + "\n");
    execFileSync("python3", ["-m", "py_compile", file]);
  });

  it.skipIf(!has("javac"))("Java compiles for every request", () => {
    const files = all.map((name, i) => {
      const file = join(dir, `Snippet${i}.java`);
      writeFileSync(file, wrapJava(textOf(name, "java"), `Snippet${i}`) + "\n");
      return file;
    });
    execFileSync("javac", ["-d", join(dir, "classes"), ...files], { stdio: "pipe" });
  }, 60_000);

  it.skipIf(!has("go")).each(all)("Go for %s passes go vet", (name) => {
    const sub = mkdtempSync(join(dir, "go-"));
    writeFileSync(join(sub, "main.go"), textOf(name, "go") + "\n");
    writeFileSync(join(sub, "go.mod"), "module snippet\n\ngo 1.20\n");
    execFileSync("go", ["vet", "."], { cwd: sub, stdio: "pipe" });
  });
});
